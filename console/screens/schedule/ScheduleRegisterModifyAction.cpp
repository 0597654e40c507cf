/*
 * Loads one schedule for editing: the number in the event's data text goes out with GET_SCHEDULE,
 * and the reply's stop time is broken up into the editor's preset items. Each check returns before
 * the presets are touched, so a bad number, a failed exchange or a refusal leaves them as they
 * were. The view is told last, once the presets are written.
 */
#include "schedule/ScheduleRegisterModifyAction.h"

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

ScheduleRegisterModifyAction::ScheduleRegisterModifyAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterModifyAction::ScheduleRegisterModifyAction(QLatin1String name,
                                                           InterfaceAppController *controller,
                                                           DataClassController *dataClasses,
                                                           QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterModifyAction::execActionEvent(AbstractAppEvent *event)
{
    const QString text = eventDataText(event);
    int number = 0;
    if (!readScheduleNumber(text, &number)) {
        // Schedule 0 may be a real one; load nothing on a malformed request.
        qWarning("Schedule modify: \"%s\" is no schedule number", qPrintable(text));
        return false;
    }
    DataClass *found = entry(QStringLiteral("DATA_ID_GET_SCHEDULE_REGISTER"));
    CommandClass *command = commandOf(found, QStringLiteral("GET_SCHEDULE"));
    if (!command)
        return false;
    command->destination = SCHEDULER_COMPONENT;
    command->argument1 = number;
    if (!exchangeWithUpsCheck(this, found))
        return false;
    const CommandClass *reply = commandOf(found, QStringLiteral("GET_SCHEDULE"));
    // This also covers a null reply, which agentResultOf() turns into -1, so the code below may
    // use the pointer unchecked.
    if (agentResultOf(reply) != 0) {
        // The items still hold an earlier schedule; editing them would
        // overwrite this one with another's values.
        showErrDialog(QStringLiteral("999"));
        return false;
    }
    const int repeat =
        reply->itemMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_REPETITION_SETTING")).toInt();
    QDateTime shown =
        reply->itemMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_STOP_IMPLEMENTATION_DATETIME"))
            .toDateTime();
    // Only hour and minute survive: a reply of 2031-01-10 22:30 read on 2031-03-05 becomes
    // 2031-03-05 22:30. An invalid reply time gives an empty time text, so the result is invalid
    // too and the presets become 0.
    if (repeat == 1 || repeat == 2) {
        // Daily and weekly schedules show their time on today's date.
        shown = QDateTime::fromString(
            ConsoleScheduleClock::today().toString(QStringLiteral("yyyy-MM-dd ")) +
                shown.toString(QStringLiteral("hh:mm")),
            QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    // The presets must be written before the two view commands, which go out as change first, then
    // reflect; the return value is that of the second.
    presetScheduleEditor(dataClasses(), shown);
    sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
    return sendEntryToView(*this, "CMD_ID_REFLECT", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
}
