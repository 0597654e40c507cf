/*
 * Turns a schedule record into a list of runs and answers questions about them. ParseSchedule
 * reads the fields and the exception dates and then has SetActionList expand the rule into
 * actionList, as minute numbers below HORIZON for repeating schedules. Next and IsConflicted work
 * on that list, so a changed field reaches them only after the list is cleared and set again.
 * Other methods turn the record into text and event numbers.
 */
#include "Schedule.h"

#include "MessageGrammar.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

long long Schedule::m_StaticID = 0;

namespace {
// A number past the int range must not pass the range checks as its low bits.
int narrow(long long value)
{
    // 4294967297 would be cast to 1, a valid item; as INT_MIN it fails IsInConsoleRange, which
    // rejects negative numbers in each of the narrowed fields.
    return (value < INT_MIN || value > INT_MAX) ? INT_MIN : static_cast<int>(value);
}
} // namespace

Schedule::Schedule(char **text)
{
    ParseSchedule(text);
}

// *text moves only once the whole record has matched, so after an earlier failure the caller still
// stands where the record began. A bad exception date also gives false, but with *text already
// past the record. Dates and runs are added to what the object holds, so it should be a fresh one.
bool Schedule::ParseSchedule(char **text)
{
    // Parse fills one value per conversion and one end marker after them.
    parameter v[5];
    char *p = *text;
    if (Parse(&p, "%n,%n,%n,%n,", v, nullptr) != 0)
        return false;
    id = v[0].value.number;
    item = narrow(v[1].value.number);
    repetition = narrow(v[2].value.number);
    repetitionDays = narrow(v[3].value.number);
    if (!datetime.ParseDatetime(&p))
        return false;
    // The quoted list is never longer than the text it comes from.
    std::vector<char> area(std::strlen(p) + 1);
    char *a = area.data();
    if (Parse(&p, ",%n,%n,%s", v, &a) != 0)
        return false;
    *text = p;
    bootEnable = narrow(v[0].value.number);
    intervalMinutes = narrow(v[1].value.number);

    char *dates = v[2].value.text;
    bool badDate = false;
    for (;;) {
        char *before = dates;
        Date date;
        if (!date.ParseDate(&dates)) {
            badDate = dates != before; // matched but not a calendar date
            break;
        }
        exceptDates.push_back(date);
        parameter none[1];
        if (Parse(&dates, ",", none, nullptr) != 0)
            break;
    }
    // Comes after the loop because the expansion leaves out the dates read there.
    SetActionList();
    return !badDate && *SkipSpace(dates) == '\0';
}

bool Schedule::IsInConsoleRange() const
{
    if (item != 0 && item != 1)
        return false;
    if (repetition < 0 || repetition > 3)
        return false;
    if (repetitionDays < 0 || repetitionDays > 127 || (repetition == 2 && repetitionDays == 0))
        return false;
    if (bootEnable != 0 && bootEnable != 1)
        return false;
    const int leastMinutes = bootEnable ? 1 : 0;
    return intervalMinutes >= leastMinutes && intervalMinutes <= MAX_STARTUP_MINUTES;
}

std::string Schedule::ToString() const
{
    std::string dates;
    for (size_t i = 0; i < exceptDates.size(); ++i) {
        if (i)
            dates += ",";
        dates += exceptDates[i].ToString();
    }
    return std::to_string(id) + "," + std::to_string(item) + "," + std::to_string(repetition) +
           "," + std::to_string(repetitionDays) + "," + datetime.ToString() + "," +
           std::to_string(bootEnable) + "," + std::to_string(intervalMinutes) + ",\"" + dates +
           "\"";
}

// A run ends when the computer starts again: a shutdown at minute 1000 with a start-up after 90
// minutes ends at 1090. A self test, or a shutdown without start-up, ends in its own minute.
int Schedule::runEnd(int start) const
{
    if (item != 0 || bootEnable == 0)
        return start;
    // The interval comes from outside: a start-up past the last minute number
    // is held at it rather than wrapping round to before the shutdown.
    return static_cast<int>(
        std::min<long long>(static_cast<long long>(start) + intervalMinutes, INT_MAX));
}

void Schedule::SetActionList()
{
    switch (repetition) {
    case 0:
        SetActionListADay(datetime);
        break;
    case 1:
        SetActionListEveryDay(datetime);
        break;
    case 2:
        SetActionListEveryWeek(datetime, repetitionDays);
        break;
    case 3:
        SetActionListEveryMonth(datetime);
        break;
    default:
        break;
    }
}

void Schedule::SetActionListADay(const Datetime &at)
{
    if (IsExceptDate(at))
        return;
    actionList.Insert(at.minutes, runEnd(at.minutes));
}

void Schedule::SetActionListEveryWeek(const Datetime &at, int mask)
{
    // The walk starts on today's date and takes only the hour and minute from the schedule, so a
    // run earlier today is listed too and callers must pick by time. Mask 9 (1 + 8) lists mondays
    // and thursdays.
    Datetime cursor;
    cursor.hour = at.hour;
    cursor.minute = at.minute;
    if (!cursor.Validate())
        return;
    while (cursor.minutes < HORIZON) {
        if ((cursor.dayOfWeek & mask) != 0 && !IsExceptDate(cursor))
            actionList.Insert(cursor.minutes, runEnd(cursor.minutes));
        cursor.AddDay(1);
    }
}

void Schedule::SetActionListEveryMonth(const Datetime &at)
{
    const Datetime today;
    int y = today.year;
    int m = today.month;
    for (;;) {
        // Tested on the first of the month, so that the loop also ends when the month at the
        // horizon is too short for the schedule's day.
        if (Datetime(y, m, 1, at.hour, at.minute).minutes >= HORIZON)
            break;
        // Months shorter than the schedule's day are skipped, not clamped.
        if (at.day <= Date::DaysOfMonth(y, m)) {
            const Datetime run(y, m, at.day, at.hour, at.minute);
            if (run.minutes >= HORIZON)
                break;
            if (!IsExceptDate(run))
                actionList.Insert(run.minutes, runEnd(run.minutes));
        }
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
}

int Schedule::eventId(const int (&ids)[4]) const
{
    // The tables are ordered once, daily, weekly, monthly; 0 stands for a repetition outside them.
    return (repetition >= 0 && repetition <= 3) ? ids[repetition] : 0;
}

int Schedule::EventIDofSet(bool changed) const
{
    static const int added[4] = {1026, 1124, 1028, 1027};
    static const int altered[4] = {1029, 1125, 1031, 1030};
    return changed ? eventId(altered) : eventId(added);
}

int Schedule::EventIDofDelete() const
{
    static const int ids[4] = {1032, 1126, 1034, 1033};
    return eventId(ids);
}

int Schedule::EventIDofWarning() const
{
    static const int ids[4] = {2002, 2011, 2004, 2003};
    return eventId(ids);
}

int Schedule::EventIDofShutdown() const
{
    static const int ids[4] = {3003, 3025, 3005, 3004};
    return eventId(ids);
}

std::string Schedule::ExecTimeToString() const
{
    // The cuts below count on a fixed-width text with the date first: the day of the month starts
    // at position 8 and the time at 11.
    const std::string text = datetime.ToString();
    switch (repetition) {
    case 1:
        return text.substr(11);
    case 2:
        return DayOfWeekToString() + text.substr(11);
    case 3:
        return text.substr(8);
    default:
        return text;
    }
}

std::string Schedule::DayOfWeekToString() const
{
    if (repetitionDays == 127)
        return "every ";
    static const char *const names[7] = {"mon ", "tue ", "wed ", "thu ", "fri ", "sat ", "sun "};
    std::string text;
    for (int bit = 0; bit < 7; ++bit) {
        if (repetitionDays & (1 << bit))
            text += names[bit];
    }
    return text;
}

std::string Schedule::ActionToString(const Action &action) const
{
    Datetime start;
    start.SetMinutes(action.start);
    return "{" + std::to_string(id) + "," + std::to_string(item) + "," + start.ToString() + "," +
           std::to_string(bootEnable) + "," + std::to_string(action.end - action.start) + "}";
}

std::string Schedule::ActionListToString(const ActionList &list) const
{
    std::string text;
    for (const Action &a : list.actions)
        text += ActionToString(a);
    return text;
}

bool Schedule::IsExceptDate(const Date &date) const
{
    for (const Date &d : exceptDates) {
        if (d.days == date.days)
            return true;
    }
    return false;
}

bool Schedule::Next(const Datetime &from, Action &out) const
{
    const int index = actionList.Next(from.minutes);
    if (index < 0)
        return false;
    out = actionList.actions[index];
    return true;
}

bool Schedule::IsConflicted(const Schedule &other) const
{
    // A changed schedule does not conflict with its own stored version, which has the same id.
    if (id == other.id)
        return false;
    return actionList.IsConflicted(other.actionList);
}

int Schedule::RepetitionMinutesBefore(int minute) const
{
    // Minute numbers count whole days of 1440 minutes, and (day + 5) % 7 is the weekday's bit,
    // monday being 0. For mondays and thursdays (mask 9) a monday's run gives 4 days, 5760, and a
    // thursday's 3 days, 4320.
    const int day = minute / 1440;
    switch (repetition) {
    case 1:
        return 1440;
    case 2:
        for (int back = 1; back <= 7; ++back) {
            if ((repetitionDays & (1 << ((day - back + 5) % 7))) != 0)
                return back * 1440;
        }
        return 0;
    case 3: {
        Datetime run;
        run.SetMinutes(minute);
        int y = run.year;
        int m = run.month;
        // A month shorter than the schedule's day has no run: the one before.
        do {
            if (--m < 1) {
                m = 12;
                --y;
            }
        } while (datetime.day > Date::DaysOfMonth(y, m));
        // For day 31, a run on 31 March steps over February to 31 January: 59 days in a common
        // year, 84960 minutes.
        return minute - Datetime(y, m, datetime.day, run.hour, run.minute).minutes;
    }
    default:
        return 0;
    }
}
