/*
 * Turns a delete request into one ERASE_SCHEDULE exchange for the schedule number in the event's
 * data text. The agent's result decides what follows: a refusal raises a popup, a success ends in
 * the toast and a true return, and the list action is run again in both cases. A malformed number,
 * a missing command or a failed exchange ends the action before that point.
 */
#include "schedule/ScheduleRegisterDeleteAction.h"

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

ScheduleRegisterDeleteAction::ScheduleRegisterDeleteAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterDeleteAction::ScheduleRegisterDeleteAction(QLatin1String name,
                                                           InterfaceAppController *controller,
                                                           DataClassController *dataClasses,
                                                           QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterDeleteAction::execActionEvent(AbstractAppEvent *event)
{
    const QString text = eventDataText(event);
    int number = 0;
    if (!readScheduleNumber(text, &number)) {
        // Schedule 0 may be a real one; erase nothing on a malformed request.
        qWarning("Schedule delete: \"%s\" is no schedule number", qPrintable(text));
        return false;
    }
    DataClass *found = entry(QStringLiteral("DATA_ID_ERASE_SCHEDULE"));
    CommandClass *command = commandOf(found, QStringLiteral("ERASE_SCHEDULE"));
    if (!command)
        return false;
    command->destination = SCHEDULER_COMPONENT;
    command->argument1 = number;
    if (!exchangeWithUpsCheck(this, found))
        return false;
    // This one result drives the popup, the toast and the return value. A command that cannot be
    // found counts as -1 and so is handled as a refusal.
    const int result = agentResultOf(commandOf(found, QStringLiteral("ERASE_SCHEDULE")));
    if (result != 0)
        showErrDialog(failedWritePopup(result, QStringLiteral("999")));
    // The empty data text is enough, because the display action ignores its event.
    runScheduleAction(*this, QLatin1String("ACT_SCHEDULE_REGISTER_DSP"),
                      QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"), QString());
    if (result != 0)
        return false;
    displayToast(QStringLiteral("2"));
    return true;
}
