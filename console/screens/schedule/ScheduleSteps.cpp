/*
 * Helpers that carry data between events, the data class table and the schedule screens' actions.
 * Event text is unpacked and parsed here, agent results are reduced to an int, and the editor's
 * date and time are converted between five separate numbers and one QDateTime. Input that is
 * missing or unreadable gives an empty text, false, -1 or an invalid date-time, which callers must
 * test for.
 */
#include "schedule/ScheduleSteps.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "EventData.h"
#include "RefusalCodes.h"
#include "schedule/ConsoleScheduleClock.h"

namespace {

// The order is year, month, day, hour, minute; enteredStopDateTime() picks the parts by index, so
// it must not change.
const char *const SET_PARTS[] = {
    "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_YEAR",
    "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MONTH",
    "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DAY",
    "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_HOUR",
    "ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_MINUTE",
};

const char *const PRESET_PARTS[] = {
    "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_YEAR",
    "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MONTH",
    "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY",
    "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR",
    "ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_MINUTE",
};

// Runs parallel to PRESET_PARTS by index. Case matters to Qt: "MM" is the month and "mm" the
// minute.
const char *const PRESET_FORMS[] = {"yyyy", "MM", "dd", "hh", "mm"};

QString twoDigits(int value)
{
    // 7 gives "07". The width is a minimum, so 123 stays "123" and later fails to match the
    // two-digit form.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

CommandClass *tableCommand(DataClassController *table, const char *entry, const char *command)
{
    return table
               ? commandOf(table->dataClassMap.value(QLatin1String(entry)), QLatin1String(command))
               : nullptr;
}

} // namespace

QString eventDataText(const AbstractAppEvent *event)
{
    if (!event || !event->appData())
        return QString();
    return ConvertUtils().convToEventData(event->appData()->getData()).value;
}

bool readScheduleNumber(const QString &text, int *number)
{
    bool ok = false;
    // Base 10 rejects a prefix such as "0x". On failure `*number` keeps its old value; `number`
    // may be null when just the check is wanted.
    const int value = text.toInt(&ok, 10);
    if (ok && number)
        *number = value;
    return ok;
}

int agentResultOf(const CommandClass *command)
{
    // toInt() returns 0 for an unreadable text, which would pass for success, so `ok` decides. It
    // stays false for a null command.
    bool ok = false;
    const int result = command ? command->result.toInt(&ok) : -1;
    return ok ? result : -1;
}

QDateTime enteredStopDateTime(DataClassController *table)
{
    const CommandClass *set = tableCommand(table, "DATA_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE");
    const CommandClass *parts =
        tableCommand(table, "DATA_LOCAL_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE_LOCALDATA");
    if (!set || !parts)
        return QDateTime();
    int value[5];
    // A missing item reads as 0. A month or day of 0 makes an entered date invalid, while an hour
    // or minute of 0 is an ordinary time.
    for (int i = 0; i < 5; ++i)
        value[i] = parts->itemMap.value(QLatin1String(SET_PARTS[i])).toInt();
    const QString form = QStringLiteral("yyyy-MM-dd hh:mm");
    const QString time = twoDigits(value[3]) + QLatin1Char(':') + twoDigits(value[4]);
    const int repeat =
        set->itemMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING")).toInt();
    QString text;
    if (repeat == 1 || repeat == 2) {
        // Daily and weekly schedules run from today; the entered date is not theirs.
        text = ConsoleScheduleClock::today().toString(QStringLiteral("yyyy-MM-dd ")) + time;
    } else {
        // 2031, 3, 5, 9 and 7 give "2031-03-05 09:07". A day that does not exist, such as
        // 2031-02-30, comes back from fromString() as invalid.
        text = QStringLiteral("%1-%2-%3 ")
                   .arg(value[0], 4, 10, QLatin1Char('0'))
                   .arg(twoDigits(value[1]), twoDigits(value[2])) +
               time;
    }
    // Negative parts carry a sign the form cannot read, so they fail too.
    return QDateTime::fromString(text, form);
}

void presetScheduleEditor(DataClassController *table, const QDateTime &at)
{
    CommandClass *preset =
        tableCommand(table, "DATA_LOCAL_ID_GET_SCHEDULE_REGISTER", "GET_SCHEDULE_LOCALDATA");
    if (!preset)
        return;
    for (int i = 0; i < 5; ++i) {
        // Each part is formatted alone and read back as a number, so "07" is stored as 7.
        const int value = at.isValid() ? at.toString(QLatin1String(PRESET_FORMS[i])).toInt() : 0;
        preset->itemMap[QLatin1String(PRESET_PARTS[i])] = value;
    }
}

bool runScheduleAction(AbstractActionObject &action, QLatin1String target, const QString &screen,
                       const QString &data)
{
    EventData event;
    event.target = screen;
    event.value = data;
    // A local passed by address: it is valid only until this function returns.
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(target, AppEventNames::EVT_ID_RUN, &payload,
                                                   action.name(), action.controller());
}

QString registrationRefusalPopup(int result)
{
    // There is no case for success, so pass only results already known to be refusals.
    switch (result) {
    case -1:
        return QStringLiteral("13");
    case -4:
        return QStringLiteral("15");
    case -5: // the agent could not save its schedule file
    case RefusalCodes::NOT_SAVED:
        return QStringLiteral("16");
    default:
        return QStringLiteral("999");
    }
}
