/*
 * Streams the lists and maps of the link's records, with a writer and a reader for each container.
 * A reader takes a count, lets countFits check it against the bytes left and then reads one
 * element at a time; variants go through recordReader, which comes back to readRecordVariant for
 * the record types. Errors travel in the stream's status, so callers check that after a read. Both
 * directions must keep one layout: a quint32 count, then the elements, each map key ahead of its
 * value.
 */
#include "RecordStreaming.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"
#include "PlainVariantWriter.h"
#include "RecordMetaTypes.h"

#include <BoundedVariantReader.h>

#include <QByteArray>

namespace RecordStreaming {

namespace {

constexpr qint64 MIN_STRING = BoundedVariantReader::kMinStringBytes;
constexpr qint64 MIN_VARIANT = BoundedVariantReader::kMinVariantBytes;
// Five strings, four variants, two numbers and three container counts.
constexpr qint64 MIN_COMMAND = 5 * MIN_STRING + 4 * MIN_VARIANT + 2 * 4 + 3 * 4;

bool ok(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

template <typename Record> QVariant readRecordVariant(QDataStream &stream, bool isNull)
{
    // Read straight into the variant's own record: a copy would cost a Qt
    // object more for every row of a long list. Qt keeps the stored null
    // flag; a type-only variant starts null.
    QVariant variant = isNull ? QVariant{QVariant::Type(qMetaTypeId<Record>())}
                              : QVariant(qMetaTypeId<Record>(), nullptr);
    // The record is read whatever isNull says, because its bytes follow the null flag in either
    // case; skipping them would leave the stream in the middle of the element.
    stream >> *static_cast<Record *>(variant.data());
    return variant;
}

// The shared bounded reader, taking the four records as the only user types.
BoundedVariantReader recordReader(QDataStream &stream)
{
    registerRecordMetaTypes();
    // The keys must equal the names used in registerRecordMetaTypes, since a variant of a user
    // type carries its type name in the stream.
    static const BoundedVariantReader::UserTypes records = {
        {"CommandClass", readRecordVariant<CommandClass>},
        {"ExternalCommunicationDataClass", readRecordVariant<ExternalCommunicationDataClass>},
        {"DataClass", readRecordVariant<DataClass>},
        {"EventData", readRecordVariant<EventData>},
    };
    return BoundedVariantReader(stream, records);
}

} // namespace

bool countFits(QDataStream &stream, quint32 count, qint64 minBytes)
{
    return BoundedVariantReader(stream).countFits(count, minBytes);
}

QDataStream &readVariant(QDataStream &stream, QVariant &value)
{
    recordReader(stream).readVariant(value);
    return stream;
}

QDataStream &readStringList(QDataStream &stream, QList<QString> &list)
{
    // The reader fills a QStringList, which is then assigned whatever the outcome, so the caller's
    // old elements never survive a failed read.
    QStringList read;
    BoundedVariantReader(stream).readStringList(read);
    list = read;
    return stream;
}

QDataStream &readVariantList(QDataStream &stream, QList<QVariant> &list)
{
    recordReader(stream).readVariantList(list);
    return stream;
}

QDataStream &readVariantMap(QDataStream &stream, QMap<QString, QVariant> &map)
{
    recordReader(stream).readVariantMap(map);
    return stream;
}

QDataStream &readListMap(QDataStream &stream, QMap<QString, QList<QVariant>> &map)
{
    // Cleared ahead of the status check, so a stream that had already failed also yields an empty
    // map.
    map.clear();
    if (!ok(stream))
        return stream;
    quint32 count = 0;
    stream >> count;
    // The smallest entry is a key plus an empty list, and the latter is just its 4-byte count.
    if (!ok(stream) || !countFits(stream, count, MIN_STRING + 4))
        return stream;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QList<QVariant> list;
        stream >> key;
        readVariantList(stream, list);
        // Entries read so far are dropped as well: the caller gets the whole map or an empty one,
        // never a part.
        if (!ok(stream)) {
            map.clear();
            return stream;
        }
        // A key that occurs twice keeps its later list, so the map can end up smaller than count.
        map.insert(key, list);
    }
    return stream;
}

QDataStream &readCommandMap(QDataStream &stream, QMap<QString, CommandClass> &map)
{
    map.clear();
    if (!ok(stream))
        return stream;
    quint32 count = 0;
    stream >> count;
    // A command is far larger than a list count, so MIN_COMMAND makes this bound much tighter than
    // a bare key would. It must follow any change to the fields a CommandClass streams: too high a
    // minimum refuses valid maps.
    if (!ok(stream) || !countFits(stream, count, MIN_STRING + MIN_COMMAND))
        return stream;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        CommandClass command;
        stream >> key;
        stream >> command;
        if (!ok(stream)) {
            map.clear();
            return stream;
        }
        map.insert(key, command);
    }
    return stream;
}

QDataStream &writeStringList(QDataStream &stream, const QList<QString> &list)
{
    stream << quint32(list.size());
    for (const QString &element : list)
        stream << element;
    return stream;
}

QDataStream &writeVariantList(QDataStream &stream, const QList<QVariant> &list)
{
    // Rows of list values are records inside variants; Qt writes those only
    // once their stream operators are known.
    registerRecordMetaTypes();
    stream << quint32(list.size());
    for (const QVariant &element : list)
        stream << element;
    return stream;
}

QDataStream &writeVariantMap(QDataStream &stream, const QMap<QString, QVariant> &map)
{
    registerRecordMetaTypes();
    // A row of a long reply goes to the stream in one piece.
    if (PlainVariantWriter::writesLike(stream) && PlainVariantWriter::holdsOnlyPlain(map)) {
        // writeRawData adds no length of its own, whereas streaming the QByteArray with << would
        // put one in front and break the layout.
        QByteArray bytes;
        PlainVariantWriter::appendMap(map, &bytes);
        stream.writeRawData(bytes.constData(), bytes.size());
        return stream;
    }
    stream << quint32(map.size());
    // The iterator starts past the last entry, so it steps back before it is used. Keys a, b, c go
    // out as c, b, a; an empty map writes its count of 0 and skips the loop.
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        stream << it.key() << it.value();
    }
    return stream;
}

QDataStream &writeListMap(QDataStream &stream, const QMap<QString, QList<QVariant>> &map)
{
    stream << quint32(map.size());
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        stream << it.key();
        // Also registers the record types, which is why this function need not do so itself.
        writeVariantList(stream, it.value());
    }
    return stream;
}

QDataStream &writeCommandMap(QDataStream &stream, const QMap<QString, CommandClass> &map)
{
    stream << quint32(map.size());
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        stream << it.key() << it.value();
    }
    return stream;
}

QDataStream &writeCommandMap(QDataStream &stream, const QMap<QString, CommandClass *> &map)
{
    stream << quint32(map.size());
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        // The pointer itself goes to the stream operator and is not dereferenced here, so a null
        // entry gets as far as that operator.
        stream << it.key() << static_cast<const CommandClass *>(it.value());
    }
    return stream;
}

} // namespace RecordStreaming
