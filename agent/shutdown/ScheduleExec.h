#pragma once

#include "Datetime.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One announced run of a schedule, with copies of the schedule's fields taken
// when it was registered, so a later change of the schedule does not alter it.
class ScheduleExec
{
public:
    using Sender = std::function<void(const std::string &target, const std::string &text)>;

    ScheduleExec() = default;
    ScheduleExec(int item, int bootEnable, int intervalMinutes);

    // Sends the run's command; a shutdown or a self test becomes executed.
    void Exec(const Sender &send);
    bool IsExpired(const Datetime &now) const { return executed && executedAt < now; }

    std::string GetExecShutDownString() const;
    static std::string GetExecSelfCheckString();

    int item = 0;
    int bootEnable = 0;
    int intervalMinutes = 0;
    bool executed = false;
    Datetime executedAt;

    // The run's minute, the wall instant (ms since 1970) that minute stands
    // for, and the instants of the run (later when warned late) and of its
    // warning. The waits toward them are counted from the wall when armed and
    // checked against it when they come.
    int runMinute = 0;
    long long minuteMs = 0;
    long long runMs = 0;
    long long warnMs = 0;
    bool warned = false;
    // The monotonic instant the latest wait toward this run was armed for; a
    // wait that comes before it was replaced by a later one.
    long long wakeSteadyMs = 0;
    // The monotonic instant the run was first found missed; 0 while it is not.
    long long missedSteadyMs = 0;
    // The users' countdown of the warned run was closed: it is past.
    bool countdownClosed = false;
    // Schedules whose runs fall on this run's instant (id, minute): they run
    // with it and count as made when it is.
    std::vector<std::pair<long long, int>> with;
};
