/*
 * Sends the edited schedule to the scheduler and reports the outcome. The entered stop date-time
 * is put into the SET_SCHEDULE command, the entry is exchanged, and the agent's result is read
 * from that same entry. If the exchange fails, the action ends there. Otherwise the list display
 * action runs whether or not the agent accepted, but only a result of 0 leads to the toast and to
 * true.
 */
#include "schedule/ScheduleRegisterApplyAction.h"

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

ScheduleRegisterApplyAction::ScheduleRegisterApplyAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterApplyAction::ScheduleRegisterApplyAction(QLatin1String name,
                                                         InterfaceAppController *controller,
                                                         DataClassController *dataClasses,
                                                         QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterApplyAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    DataClass *found = entry(QStringLiteral("DATA_ID_SET_SCHEDULE_REGISTER"));
    CommandClass *command = commandOf(found, QStringLiteral("SET_SCHEDULE"));
    if (!command)
        return false;
    command->destination = SCHEDULER_COMPONENT;
    // The check has tested this date-time already.
    command->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME")] =
        enteredStopDateTime(dataClasses());
    if (!exchangeWithUpsCheck(this, found))
        return false;
    // The command is looked up again after the exchange, so the result comes from what the entry
    // holds now and not from the earlier pointer.
    const int result = agentResultOf(commandOf(found, QStringLiteral("SET_SCHEDULE")));
    if (result != 0)
        showErrDialog(registrationRefusalPopup(result));
    // Runs after a refusal too, once its popup has been requested.
    runScheduleAction(*this, QLatin1String("ACT_SCHEDULE_REGISTER_DSP"),
                      QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"), QString());
    if (result != 0)
        return false;
    displayToast(QStringLiteral("0"));
    return true;
}
