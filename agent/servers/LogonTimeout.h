#pragma once

#include <string>

class Connector;

// The logon's inactivity timer: one one-shot action at the timer service,
// owned by "LoginController". When it runs out, the timer service sends
// NOTIFY_TIMEOUT(handle,wait) to the login controller. Used on the agent's
// main thread only.
class LogonTimeout
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 1800000;

    LogonTimeout(Connector *bus, int timeoutCount);
    ~LogonTimeout();

    LogonTimeout(const LogonTimeout &) = delete;
    LogonTimeout &operator=(const LogonTimeout &) = delete;

    int timeoutCount() const { return m_timeoutCount; }
    // Sends nothing.
    void setTimeoutCount(int timeoutCount) { m_timeoutCount = timeoutCount; }
    // -1 while there is no action.
    int handle() const { return m_handle; }

    // Creates the action and starts it; without a numeric reply the handle
    // stays as it was.
    void createTimer();
    void startTimer();
    void stopTimer();
    // Changes the action's wait to the current count; creates it when there
    // is none.
    void updateTimer();
    // Deletes the action; afterwards there is none, whatever the reply.
    void deleteTimer();

private:
    std::string sendCommand(const std::string &command);
    std::string waitArguments() const;

    int m_timeoutCount;
    int m_handle = -1;
    Connector *m_bus;
};
