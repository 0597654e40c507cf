#pragma once

#include <QMetaType>

#include <string>

class QDataStream;

// One delayed delivery: the receiver's address, the command text and the
// delay in milliseconds. Copied by value across threads.
class RetardData
{
public:
    RetardData() = default;

    std::string getAddr() const { return addr; }
    void setAddr(const std::string &value) { addr = value; }
    std::string getExecCommand() const { return execCommand; }
    void setExecCommand(const std::string &value) { execCommand = value; }
    unsigned long long getRetardTime() const { return retardTime; }
    void setRetardTime(unsigned long long value) { retardTime = value; }

    void setValues(const RetardData &other) { *this = other; }

    // Registers the meta type and its stream operators once per process.
    static void registerMetaType();

private:
    std::string addr;
    std::string execCommand;
    unsigned long long retardTime = 0;
};

Q_DECLARE_METATYPE(RetardData)

// Address, delay (decimal digits) and command, each as a QString.
QDataStream &operator<<(QDataStream &out, const RetardData &data);
QDataStream &operator>>(QDataStream &in, RetardData &data);
