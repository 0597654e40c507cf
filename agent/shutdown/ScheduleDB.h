#pragma once

#include "Schedule.h"

#include <memory>
#include <string>
#include <vector>

// The store of all schedules, in the order added, and the warning time before
// a scheduled shutdown.
class ScheduleDB
{
public:
    static constexpr int DEFAULT_SHUTWARN = 600;

    long long Set(Schedule *schedule);
    int Delete(long long id);
    int Get(long long id, Schedule *&out) const;
    bool Find(long long id, size_t &position) const;
    bool IsExistent(long long id) const;
    int GetScheduleCount() const { return static_cast<int>(schedules.size()); }

    int SetShutwarn(int seconds);
    int GetShutwarn() const { return shutwarn; }
    static int GetDefaultShutwarn() { return DEFAULT_SHUTWARN; }

    std::string ToString() const;

    long long FindMatchedID(const Datetime &at, long long excluded) const;
    long long FindNextShutdown(const Datetime &from, Action &out) const;
    std::string GetConflictedString(const Datetime &from, const Datetime &to) const;
    bool IsConflicted(const Schedule &schedule) const;

    std::vector<std::unique_ptr<Schedule>> schedules;
    int shutwarn = DEFAULT_SHUTWARN;
};
