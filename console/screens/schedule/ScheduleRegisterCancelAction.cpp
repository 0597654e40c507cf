/*
 * Leaves the schedule editor by running the list display action and then asking for toast "1". The
 * event is not read, and the outcome of the two calls is not looked at, so the action returns true
 * either way.
 */
#include "schedule/ScheduleRegisterCancelAction.h"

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

ScheduleRegisterCancelAction::ScheduleRegisterCancelAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterCancelAction::ScheduleRegisterCancelAction(QLatin1String name,
                                                           InterfaceAppController *controller,
                                                           DataClassController *dataClasses,
                                                           QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterCancelAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    // The list action comes before the toast, the same order ScheduleRegisterApplyAction keeps
    // after a successful registration, where the toast is "0".
    runScheduleAction(*this, QLatin1String("ACT_SCHEDULE_REGISTER_DSP"),
                      QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"), QString());
    displayToast(QStringLiteral("1"));
    return true;
}
