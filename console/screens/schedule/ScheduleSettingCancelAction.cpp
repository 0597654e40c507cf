/*
 * Drops a pending edit by running the setting display action, which reads the warning time from
 * the agent again, and then shows the toast. The outcome of that action is not passed on: this one
 * returns true in each case.
 */
#include "schedule/ScheduleSettingCancelAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "common/UpsCheckedExchange.h"
#include "schedule/ConsoleScheduleClock.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"

ScheduleSettingCancelAction::ScheduleSettingCancelAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleSettingCancelAction::ScheduleSettingCancelAction(QLatin1String name,
                                                         InterfaceAppController *controller,
                                                         DataClassController *dataClasses,
                                                         QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleSettingCancelAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    // The "0" asks the display action for the agent's current value; a number other than 0 would
    // ask for the default instead.
    runScheduleAction(*this, QLatin1String("ACT_SCHEDULE_SETTING_DSP"),
                      QStringLiteral("SCREEN_ID_SCHEDULE_SETTING"), QStringLiteral("0"));
    displayToast(QStringLiteral("1"));
    return true;
}
