/*
 * Sends the warning time with SET_SCHEDULE_SHUTWARN and then runs the setting display action,
 * which reads the value back from the agent. The result is taken before that second exchange and
 * decides on the popup, the toast and the return value. A refusal therefore still refreshes the
 * screen but returns false.
 */
#include "schedule/ScheduleSettingApplyAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "common/RefusalPopup.h"
#include "common/UpsCheckedExchange.h"
#include "schedule/ConsoleScheduleClock.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"

ScheduleSettingApplyAction::ScheduleSettingApplyAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleSettingApplyAction::ScheduleSettingApplyAction(QLatin1String name,
                                                       InterfaceAppController *controller,
                                                       DataClassController *dataClasses,
                                                       QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleSettingApplyAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    DataClass *found = entry(QStringLiteral("DATA_ID_SET_SCHEDULE_SHUTWARN"));
    if (!found)
        return false;
    if (CommandClass *command = commandOf(found, QStringLiteral("SET_SCHEDULE_SHUTWARN")))
        command->destination = SCHEDULER_COMPONENT;
    // A failed exchange stops here, so no result is read, and neither the refresh nor the toast
    // follows.
    if (!exchangeWithUpsCheck(this, found))
        return false;
    // An unreadable result or a missing command gives -1, so success is reported only for a
    // readable 0.
    const int result = agentResultOf(commandOf(found, QStringLiteral("SET_SCHEDULE_SHUTWARN")));
    if (result != 0)
        showErrDialog(failurePopup(result, QStringLiteral("999")));
    // Shown again either way: a refused value leaves the agent's own in force.
    runScheduleAction(*this, QLatin1String("ACT_SCHEDULE_SETTING_DSP"),
                      QStringLiteral("SCREEN_ID_SCHEDULE_SETTING"), QStringLiteral("0"));
    if (result != 0)
        return false;
    displayToast(QStringLiteral("0"));
    return true;
}
