#pragma once

#include "ShutdownDefine.h"

#include <string>

// One shutdown request: what is asked (one of the exec command texts) and
// the arguments that came with the bus command. A plain value.
class ShutdownData
{
public:
    explicit ShutdownData(std::string execCommand) : m_execCommand(std::move(execCommand)) {}

    const std::string &execCommand() const { return m_execCommand; }
    long long waitTimeShutdownStart() const { return m_waitTimeShutdownStart; }
    void setWaitTimeShutdownStart(long long seconds) { m_waitTimeShutdownStart = seconds; }
    shutdownProcType procCmd() const { return m_procCmd; }
    void setProcCmd(shutdownProcType step) { m_procCmd = step; }

    // Arguments of a scheduled shutdown: the schedule's boot-enable value and
    // its interval in minutes.
    int bootEnable = 0;
    long long intervalMinutes = 0;
    // Event behind an event-driven or urgent request.
    upsevent eventId = -1;
    // Timer action whose firing delivered the command.
    unsigned long long timerHandle = 0;

private:
    std::string m_execCommand;
    long long m_waitTimeShutdownStart = 0;
    shutdownProcType m_procCmd = 0;
};
