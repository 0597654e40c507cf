#include "BoundedVariantReader.h"

#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>
#include <QtEndian>

#include <array>

namespace {

// The widest offset of any real zone; a wider one is no zone at all.
constexpr qint32 kMaxUtcOffsetSecs = 14 * 3600;

thread_local int variantDepth = 0;

struct DepthGuard
{
    DepthGuard() { ++variantDepth; }
    ~DepthGuard() { --variantDepth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

// A variant of the given type holding value, with the null flag as stored
// (Qt's loader keeps it, so the bytes read back the same).
template <typename T> QVariant makeVariant(int typeId, const T &value, bool isNull)
{
    if (!isNull)
        return QVariant(typeId, &value);
    QVariant variant{QVariant::Type(typeId)};
    *static_cast<T *>(variant.data()) = value;
    return variant;
}

// Built-in types whose Qt loaders read a fixed size or a length-prefixed
// block in bounded steps.
bool isPlainType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

// A zone as QTimeZone's stream operator writes it, or an invalid zone when
// the name is none this system knows.
QTimeZone zoneFromStream(QDataStream &stream)
{
    QString id;
    stream >> id;
    if (stream.status() != QDataStream::Ok)
        return QTimeZone();
    if (id != QLatin1String("OffsetFromUtc")) {
        // Only known names: a free name would be looked up as a file.
        const QByteArray name = id.toUtf8();
        return QTimeZone::isTimeZoneIdAvailable(name) ? QTimeZone(name) : QTimeZone();
    }
    // The form of a zone with a fixed offset.
    QString name, displayName, abbreviation, comment;
    qint32 offset = 0, country = 0;
    stream >> name >> offset >> displayName >> abbreviation >> country >> comment;
    if (stream.status() != QDataStream::Ok || name.isEmpty())
        return QTimeZone();
    const QByteArray zoneName = name.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(zoneName))
        return QTimeZone(zoneName);
    if (offset < -kMaxUtcOffsetSecs || offset > kMaxUtcOffsetSecs)
        return QTimeZone();
    const QLocale::Country where = country >= 0 && country <= QLocale::LastCountry
                                       ? QLocale::Country(country)
                                       : QLocale::AnyCountry;
    return QTimeZone(zoneName, offset, displayName, abbreviation, where, comment);
}

// The keys of the maps of a long reply repeat in every row: one read before
// is taken from here by its bytes, without a string made again. Per thread,
// so that readers on several threads share nothing but the strings' counts.
struct KeyCache
{
    static constexpr int kMaxKeyBytes = 128; // longer keys are read as they come
    struct Entry
    {
        QByteArray bytes; // as stored: UTF-16, big-endian
        QString key;
    };
    std::array<Entry, 64> entries;
};

thread_local KeyCache keyCache;

} // namespace

BoundedVariantReader::BoundedVariantReader(QDataStream &stream, UserTypes userTypes)
    : stream(stream), userTypes(std::move(userTypes))
{
}

void BoundedVariantReader::corrupt()
{
    // setStatus keeps an earlier failure; that one is the better report.
    stream.setStatus(QDataStream::ReadCorruptData);
}

bool BoundedVariantReader::countFits(quint32 count, qint64 minBytes)
{
    const QIODevice *device = stream.device();
    if (device && qint64(count) * minBytes <= device->bytesAvailable())
        return true;
    corrupt();
    return false;
}

bool BoundedVariantReader::lengthFits()
{
    QIODevice *device = stream.device();
    if (!device) {
        corrupt();
        return false;
    }
    char head[4];
    if (device->peek(head, sizeof head) < qint64(sizeof head))
        return true; // Qt's reader fails on the short stream by itself
    const quint32 length = stream.byteOrder() == QDataStream::BigEndian
                               ? qFromBigEndian<quint32>(head)
                               : qFromLittleEndian<quint32>(head);
    if (length == 0xffffffffu || qint64(length) <= device->bytesAvailable() - 4)
        return true;
    corrupt();
    return false;
}

template <typename T> bool BoundedVariantReader::readBlock(T &value)
{
    if (!lengthFits())
        return false;
    stream >> value;
    return ok();
}

bool BoundedVariantReader::readKey(QString &key)
{
    QIODevice *device = stream.device();
    if (!device || stream.byteOrder() != QDataStream::BigEndian || !ok())
        return readBlock(key);
    char head[4 + KeyCache::kMaxKeyBytes];
    const qint64 peeked = device->peek(head, sizeof head);
    const quint32 length = peeked >= 4 ? qFromBigEndian<quint32>(head) : 0;
    // Null, empty and odd-sized texts, and those that run past the end,
    // take Qt's own way.
    if (length == 0 || length % 2 != 0 || qint64(length) > peeked - 4)
        return readBlock(key);
    const QByteArray bytes = QByteArray::fromRawData(head + 4, int(length));
    // Keys of one kind of row differ in their ends: those and the length
    // pick the slot; the whole bytes decide.
    quint32 slot = length;
    for (quint32 i = length > 16 ? length - 16 : 0; i < length; ++i)
        slot = slot * 31 + quint8(head[4 + i]);
    KeyCache::Entry &entry = keyCache.entries[slot % keyCache.entries.size()];
    if (entry.bytes == bytes) {
        key = entry.key;
        return stream.skipRawData(int(4 + length)) == int(4 + length) || (corrupt(), false);
    }
    if (!readBlock(key))
        return false;
    entry.bytes = QByteArray(head + 4, int(length));
    entry.key = key;
    return true;
}

bool BoundedVariantReader::readVariant(QVariant &value)
{
    value = QVariant();
    if (!ok())
        return false;
    if (variantDepth >= kMaxDepth) {
        corrupt();
        return false;
    }
    DepthGuard guard;

    quint32 typeId = 0;
    qint8 isNull = 0;
    stream >> typeId >> isNull;
    if (!ok())
        return false;

    QVariant result;
    if (typeId == QMetaType::User) {
        QByteArray name;
        if (!readBlock(name))
            return false;
        // The written name carries its terminating NUL.
        const auto reader = userTypes.constFind(
            QByteArray::fromRawData(name.constData(), int(qstrlen(name.constData()))));
        if (reader == userTypes.constEnd()) {
            corrupt();
            return false;
        }
        result = (*reader)(stream, isNull != 0);
    } else if (!readBuiltin(int(typeId), isNull != 0, result)) {
        return false;
    }
    if (!ok())
        return false;
    value = result;
    return true;
}

bool BoundedVariantReader::readBuiltin(int typeId, bool isNull, QVariant &value)
{
    // Containers and date-times by this reader, into a variant of their type.
    auto readAs = [&](auto read, auto empty) {
        if (!read(empty))
            return false;
        value = makeVariant(typeId, empty, isNull);
        return true;
    };
    switch (typeId) {
    case QMetaType::UnknownType:
        return true; // an invalid variant has no value
    case QMetaType::QVariantList:
        return readAs([this](QVariantList &list) { return readVariantList(list); }, QVariantList());
    case QMetaType::QStringList:
        return readAs([this](QStringList &list) { return readStringList(list); }, QStringList());
    case QMetaType::QByteArrayList:
        return readAs([this](QByteArrayList &list) { return readByteArrayList(list); },
                      QByteArrayList());
    case QMetaType::QVariantMap:
        return readAs([this](QVariantMap &map) { return readVariantMap(map); }, QVariantMap());
    case QMetaType::QVariantHash:
        return readAs([this](QVariantHash &hash) { return readVariantHash(hash); }, QVariantHash());
    case QMetaType::QDateTime:
        return readAs([this](QDateTime &dateTime) { return readDateTime(dateTime); }, QDateTime());
    default:
        break;
    }
    if (!isPlainType(typeId)) {
        corrupt();
        return false;
    }
    if ((typeId == QMetaType::QString || typeId == QMetaType::QByteArray) && !lengthFits())
        return false;
    // Loaded in place, with the null flag as stored: the values of a long
    // reply are many.
    QVariant result = isNull ? QVariant{QVariant::Type(typeId)} : QVariant(typeId, nullptr);
    if (!QMetaType::load(stream, typeId, result.data()) || !ok()) {
        corrupt();
        return false;
    }
    value = std::move(result);
    return true;
}

bool BoundedVariantReader::readDateTime(QDateTime &value)
{
    QDate date;
    QTime time;
    qint8 spec = 0;
    stream >> date >> time >> spec;
    if (!ok())
        return false;
    switch (spec) {
    case Qt::LocalTime:
    case Qt::UTC:
        value = QDateTime(date, time, Qt::TimeSpec(spec));
        return true;
    case Qt::OffsetFromUTC: {
        qint32 offset = 0;
        stream >> offset;
        if (!ok())
            return false;
        if (offset < -kMaxUtcOffsetSecs || offset > kMaxUtcOffsetSecs)
            break;
        value = QDateTime(date, time, Qt::OffsetFromUTC, offset);
        return true;
    }
    case Qt::TimeZone: {
        const QTimeZone zone = zoneFromStream(stream);
        if (!ok())
            return false;
        // Qt reads an unknown zone without complaint and then cannot write
        // the date-time back.
        if (!zone.isValid())
            break;
        value = QDateTime(date, time, zone);
        return true;
    }
    default:
        break;
    }
    corrupt();
    return false;
}

namespace {

template <typename List, typename ReadOne>
bool readSequence(BoundedVariantReader &reader, QDataStream &stream, List &list, qint64 minBytes,
                  ReadOne readOne)
{
    list.clear();
    if (!reader.ok())
        return false;
    quint32 count = 0;
    stream >> count;
    if (!reader.ok() || !reader.countFits(count, minBytes))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        typename List::value_type element;
        if (!readOne(element)) {
            list.clear();
            return false;
        }
        list.append(element);
    }
    return true;
}

template <typename Map>
bool readAssociation(BoundedVariantReader &reader, QDataStream &stream, Map &map,
                     const std::function<bool(QString &)> &readKey)
{
    map.clear();
    if (!reader.ok())
        return false;
    quint32 count = 0;
    stream >> count;
    if (!reader.ok() || !reader.countFits(count, BoundedVariantReader::kMinStringBytes +
                                                     BoundedVariantReader::kMinVariantBytes))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        if (!readKey(key) || !reader.readVariant(value)) {
            map.clear();
            return false;
        }
        map.insert(key, value);
    }
    return true;
}

} // namespace

bool BoundedVariantReader::readVariantList(QVariantList &list)
{
    return readSequence(*this, stream, list, kMinVariantBytes,
                        [this](QVariant &element) { return readVariant(element); });
}

bool BoundedVariantReader::readStringList(QStringList &list)
{
    return readSequence(*this, stream, list, kMinStringBytes,
                        [this](QString &element) { return readBlock(element); });
}

bool BoundedVariantReader::readByteArrayList(QByteArrayList &list)
{
    return readSequence(*this, stream, list, kMinStringBytes,
                        [this](QByteArray &element) { return readBlock(element); });
}

bool BoundedVariantReader::readVariantMap(QVariantMap &map)
{
    return readAssociation(*this, stream, map, [this](QString &key) { return readKey(key); });
}

bool BoundedVariantReader::readVariantHash(QVariantHash &hash)
{
    return readAssociation(*this, stream, hash, [this](QString &key) { return readBlock(key); });
}

namespace {

// One value of the kind from the whole of bytes.
template <typename T>
bool readWhole(const QByteArray &bytes, T *value, int version,
               bool (BoundedVariantReader::*read)(T &))
{
    QDataStream in(bytes);
    in.setVersion(version);
    T result;
    if (!(BoundedVariantReader(in).*read)(result) || !in.atEnd())
        return false;
    if (value)
        *value = result;
    return true;
}

} // namespace

bool BoundedVariantReader::readVariant(const QByteArray &bytes, QVariant *value, int version)
{
    return readWhole(bytes, value, version, &BoundedVariantReader::readVariant);
}

bool BoundedVariantReader::readVariantList(const QByteArray &bytes, QVariantList *list, int version)
{
    return readWhole(bytes, list, version, &BoundedVariantReader::readVariantList);
}
