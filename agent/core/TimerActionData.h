#pragma once

#include <QMetaType>

#include <string>

class QDataStream;

// The settings of one timer action: its handle (0 = none), the receiver's
// address, the waiting time in ms, and the command and arguments it fires.
// Copied by value across threads.
class TimerActionData
{
public:
    TimerActionData() = default;

    unsigned long long getHandle() const { return handle; }
    void setHandle(unsigned long long value) { handle = value; }
    std::string getAddr() const { return addr; }
    void setAddr(const std::string &value) { addr = value; }
    unsigned long long getWaitTime() const { return waitTime; }
    void setWaitTime(unsigned long long value) { waitTime = value; }
    std::string getExecCommand() const { return execCommand; }
    void setExecCommand(const std::string &value) { execCommand = value; }
    std::string getExecCmdArgs() const { return execCmdArgs; }
    void setExecCmdArgs(const std::string &value) { execCmdArgs = value; }

    void setValues(const TimerActionData &other) { *this = other; }

    // The text sent when the action fires: command(handle) or
    // command(handle,arguments), the arguments exactly as stored.
    std::string firedCommand() const;

    // Registers the meta type and its stream operators once per process.
    static void registerMetaType();

private:
    unsigned long long handle = 0;
    std::string addr;
    unsigned long long waitTime = 0;
    std::string execCommand;
    std::string execCmdArgs;
};

Q_DECLARE_METATYPE(TimerActionData)

// Handle, address, waiting time, command, arguments, each as a QString.
QDataStream &operator<<(QDataStream &out, const TimerActionData &data);
QDataStream &operator>>(QDataStream &in, TimerActionData &data);
