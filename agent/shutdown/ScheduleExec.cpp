/*
 * Sends the bus command for one announced run: a self test to the UPS component, a shutdown to the
 * shutdown component.
 */
#include "ScheduleExec.h"

#include "SharedConstants.h"

ScheduleExec::ScheduleExec(int item, int bootEnable, int intervalMinutes)
    : item(item), bootEnable(bootEnable), intervalMinutes(intervalMinutes)
{
}

void ScheduleExec::Exec(const Sender &send)
{
    if (item == 1)
        send(ADDR_KEY_UPS_CTRL, GetExecSelfCheckString());
    else if (item == 0)
        send(ADDR_KEY_SHUTDOWN_CTRL, GetExecShutDownString());
    else
        return;
    // Reached only when a command was sent, so a run with another item stays unexecuted and does
    // not expire.
    executed = true;
    executedAt.SetNow();
}

std::string ScheduleExec::GetExecShutDownString() const
{
    return "EXEC_SCHEDULE_SHUTDOWN(" + std::to_string(bootEnable) + "," +
           std::to_string(intervalMinutes) + ")";
}

std::string ScheduleExec::GetExecSelfCheckString()
{
    return "EXEC_SELF_TEST(\"\")";
}
