#include "RecordStreaming.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QtEndian>

namespace RecordStreaming {

namespace {

// Smallest encodings: a QString or QByteArray is at least its 4-byte length,
// a QVariant at least its type and null flag.
constexpr qint64 MIN_STRING = 4;
constexpr qint64 MIN_VARIANT = 5;
// Five strings, four variants, two numbers and three container counts.
constexpr qint64 MIN_COMMAND = 5 * MIN_STRING + 4 * MIN_VARIANT + 2 * 4 + 3 * 4;

thread_local int variantDepth = 0;

struct DepthGuard
{
    DepthGuard() { ++variantDepth; }
    ~DepthGuard() { --variantDepth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

bool ok(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

void corrupt(QDataStream &stream)
{
    // setStatus keeps an earlier failure; that one is the better report.
    stream.setStatus(QDataStream::ReadCorruptData);
}

// Looks at a container count that a Qt reader is about to reserve for,
// without consuming it.
bool peekedCountFits(QDataStream &stream, qint64 minBytes)
{
    QIODevice *device = stream.device();
    if (!device)
        return true;
    const QByteArray head = device->peek(4);
    if (head.size() < 4)
        return true; // Qt's reader fails on the short stream by itself
    const quint32 count = stream.byteOrder() == QDataStream::BigEndian
                              ? qFromBigEndian<quint32>(head.constData())
                              : qFromLittleEndian<quint32>(head.constData());
    return qint64(count) * minBytes <= device->bytesAvailable() - 4;
}

template <typename Element, typename Reader>
void readSequence(QDataStream &stream, QList<Element> &list, qint64 minBytes, Reader readOne)
{
    list.clear();
    if (!ok(stream))
        return;
    quint32 count = 0;
    stream >> count;
    if (!ok(stream) || !countFits(stream, count, minBytes))
        return;
    for (quint32 i = 0; i < count; ++i) {
        Element element;
        readOne(stream, element);
        if (!ok(stream)) {
            list.clear();
            return;
        }
        list.append(element);
    }
}

template <typename Map> void readVariantAssociation(QDataStream &stream, Map &map)
{
    map.clear();
    if (!ok(stream))
        return;
    quint32 count = 0;
    stream >> count;
    if (!ok(stream) || !countFits(stream, count, MIN_STRING + MIN_VARIANT))
        return;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        stream >> key;
        readVariant(stream, value);
        if (!ok(stream)) {
            map.clear();
            return;
        }
        map.insert(key, value);
    }
}

// A variant of the given type holding value, with Qt's null flag as stored.
template <typename T> QVariant makeVariant(int typeId, const T &value, bool isNull)
{
    if (!isNull)
        return QVariant(typeId, &value);
    QVariant variant{QVariant::Type(typeId)};
    *static_cast<T *>(variant.data()) = value;
    return variant;
}

template <typename Record> QVariant readRecordVariant(QDataStream &stream, bool isNull)
{
    Record record;
    stream >> record;
    return makeVariant(qMetaTypeId<Record>(), record, isNull);
}

} // namespace

bool countFits(QDataStream &stream, quint32 count, qint64 minBytes)
{
    QIODevice *device = stream.device();
    if (!device)
        return true; // no bound known; the element-wise readers still allocate only for data read
    if (qint64(count) * minBytes <= device->bytesAvailable())
        return true;
    corrupt(stream);
    return false;
}

QDataStream &readVariant(QDataStream &stream, QVariant &value)
{
    value = QVariant();
    if (!ok(stream))
        return stream;
    if (variantDepth >= MAX_VARIANT_DEPTH) {
        corrupt(stream);
        return stream;
    }
    DepthGuard guard;

    quint32 typeId = 0;
    qint8 isNull = 0;
    stream >> typeId >> isNull;
    if (!ok(stream))
        return stream;

    QVariant result;
    if (typeId == QMetaType::User) {
        QByteArray name;
        stream >> name;
        if (!ok(stream))
            return stream;
        // The written name carries its terminating NUL.
        const QByteArray typeName(name.constData());
        if (typeName == "CommandClass") {
            result = readRecordVariant<CommandClass>(stream, isNull);
        } else if (typeName == "ExternalCommunicationDataClass") {
            result = readRecordVariant<ExternalCommunicationDataClass>(stream, isNull);
        } else if (typeName == "DataClass") {
            result = readRecordVariant<DataClass>(stream, isNull);
        } else if (typeName == "EventData") {
            result = readRecordVariant<EventData>(stream, isNull);
        } else {
            const int userId = QMetaType::type(typeName.constData());
            if (userId == QMetaType::UnknownType) {
                corrupt(stream);
                return stream;
            }
            result = QVariant{QVariant::Type(userId)};
            if (!QMetaType::load(stream, userId, result.data()))
                corrupt(stream);
        }
    } else {
        switch (typeId) {
        case QMetaType::UnknownType:
            break; // an invalid variant has no value
        case QMetaType::QVariantList: {
            QVariantList list;
            readVariantList(stream, list);
            result = makeVariant(typeId, list, isNull);
            break;
        }
        case QMetaType::QStringList: {
            QStringList list;
            readStringList(stream, list);
            result = makeVariant(typeId, list, isNull);
            break;
        }
        case QMetaType::QByteArrayList: {
            QList<QByteArray> list;
            readSequence(stream, list, MIN_STRING,
                         [](QDataStream &s, QByteArray &element) { s >> element; });
            result = makeVariant(typeId, list, isNull);
            break;
        }
        case QMetaType::QVariantMap: {
            QVariantMap map;
            readVariantAssociation(stream, map);
            result = makeVariant(typeId, map, isNull);
            break;
        }
        case QMetaType::QVariantHash: {
            QVariantHash hash;
            readVariantAssociation(stream, hash);
            result = makeVariant(typeId, hash, isNull);
            break;
        }
        default: {
            // Point vectors are reserved by their count inside Qt's reader.
            if (typeId == QMetaType::QPolygon && !peekedCountFits(stream, 8)) {
                corrupt(stream);
                return stream;
            }
            if (typeId == QMetaType::QPolygonF && !peekedCountFits(stream, 16)) {
                corrupt(stream);
                return stream;
            }
            if (!QMetaType::isRegistered(int(typeId))) {
                corrupt(stream);
                return stream;
            }
            result = QVariant{QVariant::Type(typeId)};
            if (!QMetaType::load(stream, int(typeId), result.data()))
                corrupt(stream);
            else if (!isNull) {
                // Qt keeps the stored null flag; a type-only variant starts null.
                result = QVariant(int(typeId), result.constData());
            }
            break;
        }
        }
    }
    if (ok(stream))
        value = result;
    return stream;
}

QDataStream &readStringList(QDataStream &stream, QList<QString> &list)
{
    readSequence(stream, list, MIN_STRING, [](QDataStream &s, QString &element) { s >> element; });
    return stream;
}

QDataStream &readVariantList(QDataStream &stream, QList<QVariant> &list)
{
    readSequence(stream, list, MIN_VARIANT,
                 [](QDataStream &s, QVariant &element) { readVariant(s, element); });
    return stream;
}

QDataStream &readVariantMap(QDataStream &stream, QMap<QString, QVariant> &map)
{
    readVariantAssociation(stream, map);
    return stream;
}

QDataStream &readListMap(QDataStream &stream, QMap<QString, QList<QVariant>> &map)
{
    map.clear();
    if (!ok(stream))
        return stream;
    quint32 count = 0;
    stream >> count;
    if (!ok(stream) || !countFits(stream, count, MIN_STRING + 4))
        return stream;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QList<QVariant> list;
        stream >> key;
        readVariantList(stream, list);
        if (!ok(stream)) {
            map.clear();
            return stream;
        }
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
    stream << quint32(map.size());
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
        stream << it.key() << static_cast<const CommandClass *>(it.value());
    }
    return stream;
}

} // namespace RecordStreaming
