/*
 * Drives one action at the timer service through text commands sent over the bus. The reply to the
 * creation gives a handle, and the later commands name it. While the handle is -1, start, stop and
 * delete send nothing, and an update creates the action instead.
 */
#include "LogonTimeout.h"

#include "Address.h"
#include "CommunicationData.h"
#include "Connector.h"
#include "EscapeSequence.h"
#include "SharedConstants.h"

#include <QDebug>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
const char *const kTimeoutCommand = "NOTIFY_TIMEOUT";

// Leading blanks, an optional sign and digits; the rest is ignored, as a
// decimal string-to-int conversion reads it.
bool toInt(const std::string &text, int *value, const char **error)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    // strtoll reports overflow through errno, so an old value must not linger.
    errno = 0;
    const long long number = std::strtoll(begin, &end, 10);
    // "abc" ends here, while "12abc" gives 12.
    if (end == begin) {
        *error = "no number";
        return false;
    }
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        *error = "out of range";
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}
} // namespace

LogonTimeout::LogonTimeout(Connector *bus, int timeoutCount)
    : m_timeoutCount(timeoutCount), m_bus(bus)
{
}

LogonTimeout::~LogonTimeout()
{
    // The delete command goes over the bus, so the bus must outlive this object.
    deleteTimer();
}

std::string LogonTimeout::waitArguments() const
{
    const std::string wait = std::to_string(m_timeoutCount);
    // The wait goes in twice: as the action's own wait and, encoded, as the argument of the
    // notice.
    return ADDR_KEY_LOGIN_CTRL + "," + wait + "," + EscapeSequence::encode(kTimeoutCommand) + "," +
           EscapeSequence::encode(wait);
}

std::string LogonTimeout::sendCommand(const std::string &command)
{
    // Without a bus the caller gets this -1, which createTimer takes as the handle, so startTimer
    // then sends nothing.
    CommunicationData reply(std::string("-1"));
    if (!m_bus) {
        qDebug("LogonTimeout: no bus for %s", command.c_str());
        return reply.getMessage();
    }
    if (m_bus->call(Address(ADDR_KEY_LOGIN_CTRL), Address(ADDR_KEY_TIMER_CTRL),
                    CommunicationData(command), &reply) < 0)
        qDebug("LogonTimeout: the timer service did not take %s", command.c_str());
    return reply.getMessage();
}

void LogonTimeout::createTimer()
{
    const std::string reply = sendCommand("CREATE_TIMER_ACTION(" + waitArguments() + ")");
    int handle = -1;
    const char *error = "";
    if (!toInt(reply, &handle, &error)) {
        qDebug("LogonTimeout: the timer service's handle is unusable (%s)", error);
        return;
    }
    m_handle = handle;
    startTimer();
}

void LogonTimeout::startTimer()
{
    if (m_handle != -1)
        sendCommand("START_TIMER_ACTION(" + std::to_string(m_handle) + ")");
}

void LogonTimeout::stopTimer()
{
    if (m_handle != -1)
        sendCommand("STOP_TIMER_ACTION(" + std::to_string(m_handle) + ")");
}

void LogonTimeout::updateTimer()
{
    if (m_handle == -1) {
        createTimer();
        return;
    }
    sendCommand("UPDATE_ACTION_DATA(" + std::to_string(m_handle) + "," + waitArguments() + ")");
}

void LogonTimeout::deleteTimer()
{
    if (m_handle == -1)
        return;
    sendCommand("DELETE_TIMER_ACTION(" + std::to_string(m_handle) + ")");
    // A later delete, such as the destructor's, then sends nothing.
    m_handle = -1;
}
