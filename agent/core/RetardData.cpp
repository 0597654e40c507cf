/*
 * Registers the delivery record with Qt and streams it as three strings, read back in the order
 * they were written.
 */
#include "RetardData.h"

#include <QDataStream>
#include <QString>

void RetardData::registerMetaType()
{
    // Queued signals carrying a RetardData need the type registered by name.
    qRegisterMetaType<RetardData>("RetardData");
    qRegisterMetaTypeStreamOperators<RetardData>("RetardData");
}

QDataStream &operator<<(QDataStream &out, const RetardData &data)
{
    out << QString::fromStdString(data.getAddr()) << QString::number(data.getRetardTime())
        << QString::fromStdString(data.getExecCommand());
    return out;
}

QDataStream &operator>>(QDataStream &in, RetardData &data)
{
    QString addr;
    QString time;
    QString command;
    in >> addr >> time >> command;
    data.setAddr(addr.toStdString());
    // Text that is not a decimal number in range gives 0, an immediate delivery.
    data.setRetardTime(time.toULongLong(nullptr, 10));
    data.setExecCommand(command.toStdString());
    return in;
}
