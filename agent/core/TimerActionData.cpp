/*
 * Turns a timer action's settings into the command text it fires and into a stream of strings, and
 * back from that stream. Both stream operators must keep the same field order.
 */
#include "TimerActionData.h"

#include <QDataStream>
#include <QString>

std::string TimerActionData::firedCommand() const
{
    // Handle 7 with command X gives X(7), and with arguments a,b it gives X(7,a,b).
    std::string text = execCommand + "(" + std::to_string(handle);
    if (!execCmdArgs.empty())
        text += "," + execCmdArgs;
    return text + ")";
}

void TimerActionData::registerMetaType()
{
    qRegisterMetaType<TimerActionData>("TimerActionData");
    qRegisterMetaTypeStreamOperators<TimerActionData>("TimerActionData");
}

QDataStream &operator<<(QDataStream &out, const TimerActionData &data)
{
    out << QString::number(data.getHandle()) << QString::fromStdString(data.getAddr())
        << QString::number(data.getWaitTime()) << QString::fromStdString(data.getExecCommand())
        << QString::fromStdString(data.getExecCmdArgs());
    return out;
}

QDataStream &operator>>(QDataStream &in, TimerActionData &data)
{
    QString handle, addr, waitTime, command, args;
    in >> handle >> addr >> waitTime >> command >> args;
    // Text that is not a decimal number becomes 0, which for the handle means none.
    data.setHandle(handle.toULongLong(nullptr, 10));
    data.setAddr(addr.toStdString());
    data.setWaitTime(waitTime.toULongLong(nullptr, 10));
    data.setExecCommand(command.toStdString());
    data.setExecCmdArgs(args.toStdString());
    return in;
}
