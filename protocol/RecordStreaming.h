#pragma once

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class CommandClass;

// Writers and bounded readers for the containers of the console-link records.
//
// The writers produce exactly what QDataStream writes for these containers
// (maps from the greatest key to the smallest). The readers refuse, with
// ReadCorruptData, any count that cannot fit in the bytes the device still
// holds, and read element by element, so a forged count never makes them
// allocate for it. QVariants go through BoundedVariantReader (nesting limited,
// the protocol's types only), with the four records as its user types.
namespace RecordStreaming {

// False (and the stream marked ReadCorruptData) when count elements of at
// least minBytes each cannot be in what the stream's device has left.
bool countFits(QDataStream &stream, quint32 count, qint64 minBytes);

QDataStream &readVariant(QDataStream &stream, QVariant &value);
QDataStream &readStringList(QDataStream &stream, QList<QString> &list);
QDataStream &readVariantList(QDataStream &stream, QList<QVariant> &list);
QDataStream &readVariantMap(QDataStream &stream, QMap<QString, QVariant> &map);
QDataStream &readListMap(QDataStream &stream, QMap<QString, QList<QVariant>> &map);
QDataStream &readCommandMap(QDataStream &stream, QMap<QString, CommandClass> &map);

// Reads one plain field unless the stream has already failed, so a failed
// record read leaves every later field at its empty value.
template <typename T> inline void readField(QDataStream &stream, T &value)
{
    if (stream.status() == QDataStream::Ok)
        stream >> value;
}

QDataStream &writeStringList(QDataStream &stream, const QList<QString> &list);
QDataStream &writeVariantList(QDataStream &stream, const QList<QVariant> &list);
QDataStream &writeVariantMap(QDataStream &stream, const QMap<QString, QVariant> &map);
QDataStream &writeListMap(QDataStream &stream, const QMap<QString, QList<QVariant>> &map);
// A null command pointer is written as an empty command.
QDataStream &writeCommandMap(QDataStream &stream, const QMap<QString, CommandClass> &map);
QDataStream &writeCommandMap(QDataStream &stream, const QMap<QString, CommandClass *> &map);

} // namespace RecordStreaming
