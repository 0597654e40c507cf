#pragma once

#include "ActionList.h"
#include "Date.h"
#include "Datetime.h"

#include <string>
#include <vector>

// One schedule: what runs (a shutdown or a UPS self test), when and how often,
// the dates it skips, and its runs up to the expansion horizon, computed once
// when the record is read.
class Schedule
{
public:
    // Runs of repeating schedules start below this minute (2038-01-19 03:14).
    static constexpr int HORIZON = 1071911714;

    Schedule() = default;
    explicit Schedule(char **text);

    bool ParseSchedule(char **text);
    // Whether every number is one the console's schedule screen can send:
    // a stop or a self test, once to monthly, weekdays of a weekly schedule,
    // a start-up flag and a start-up delay of up to 1665 h 59 min (at least
    // one minute when the start-up is on).
    bool IsInConsoleRange() const;
    static constexpr int MAX_STARTUP_MINUTES = 1665 * 60 + 59;
    std::string ToString() const;

    void SetActionList();
    void SetActionListADay(const Datetime &at);
    void SetActionListEveryDay(const Datetime &at) { SetActionListEveryWeek(at, 127); }
    void SetActionListEveryWeek(const Datetime &at, int mask);
    void SetActionListEveryMonth(const Datetime &at);

    int EventIDofSet(bool changed) const;
    int EventIDofDelete() const;
    int EventIDofWarning() const;
    int EventIDofShutdown() const;
    // A warned shutdown that will not be made.
    static constexpr int EVENT_ID_CANCELLED = 2012;

    std::string ExecTimeToString() const;
    std::string DayOfWeekToString() const;
    std::string ActionToString(const Action &action) const;
    std::string ActionListToString(const ActionList &list) const;

    long long GetID() const { return id; }
    void SetNewID() { id = NewID(); }
    static long long NewID() { return ++m_StaticID; }
    bool MatchID(long long other) const { return id == other; }
    int GetItem() const { return item; }
    int GetBootEnable() const { return bootEnable; }
    int GetIntervalMinutes() const { return intervalMinutes; }
    Datetime GetDatetime() const { return datetime; }

    bool IsExceptDate(const Date &date) const;
    int GetExceptDatesCount() const { return static_cast<int>(exceptDates.size()); }

    bool Find(const Datetime &at) const { return actionList.Find(at.minutes) != -1; }
    bool Next(const Datetime &from, Action &out) const;
    int GetConflictedList(const Datetime &from, const Datetime &to, ActionList &out) const
    {
        return actionList.GetConflictedList(from.minutes, to.minutes, out);
    }
    bool IsConflicted(const Schedule &other) const;
    // The minutes from the run before the one at minute, as the schedule's
    // rule places it (exception dates aside), to that run: how long it
    // repeats in there. 0 for a schedule that does not repeat.
    int RepetitionMinutesBefore(int minute) const;

    static long long m_StaticID;

    long long id = 0;
    int item = 0;
    int repetition = 0;
    int repetitionDays = 0;
    Datetime datetime;
    int bootEnable = 0;
    int intervalMinutes = 0;
    std::vector<Date> exceptDates;
    ActionList actionList;

private:
    int runEnd(int start) const;
    int eventId(const int (&ids)[4]) const;
};
