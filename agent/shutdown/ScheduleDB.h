#pragma once

#include "Schedule.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The store of all schedules, in the order added, and the warning time before
// a scheduled shutdown.
class ScheduleDB
{
public:
    static constexpr int DEFAULT_SHUTWARN = 600;

    long long Set(Schedule *schedule);
    // Stores schedule under the id it has, in place of the one with
    // replacedId (when stored), last in the store's order.
    void Put(std::unique_ptr<Schedule> schedule, long long replacedId);
    int Delete(long long id);
    int Get(long long id, Schedule *&out) const;
    bool Find(long long id, size_t &position) const;
    bool IsExistent(long long id) const;
    int GetScheduleCount() const { return static_cast<int>(schedules.size()); }

    int SetShutwarn(int seconds);
    int GetShutwarn() const { return shutwarn; }
    static int GetDefaultShutwarn() { return DEFAULT_SHUTWARN; }

    std::string ToString() const;
    // What ToString gives once each change is made in turn: the schedule
    // with the change's first id left out, the second (when not null) put
    // last.
    using Change = std::pair<long long, const Schedule *>;
    std::string ToStringWith(const std::vector<Change> &changes) const;

    long long FindMatchedID(const Datetime &at, long long excluded) const;
    long long FindNextShutdown(const Datetime &from, Action &out) const;
    std::string GetConflictedString(const Datetime &from, const Datetime &to) const;
    bool IsConflicted(const Schedule &schedule) const;

    std::vector<std::unique_ptr<Schedule>> schedules;
    int shutwarn = DEFAULT_SHUTWARN;
};
