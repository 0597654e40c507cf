#include "BoundedVariantReader.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>
#include <QtEndian>

#include <array>
#include <cstring>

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

// The text of length bytes (even) of UTF-16, big-endian, at bytes.
QString utf16Text(const char *bytes, quint32 length)
{
    QString text(int(length / 2), Qt::Uninitialized);
    qFromBigEndian<quint16>(bytes, length / 2, text.data());
    return text;
}

// The key of length bytes (even, not 0) at bytes, from the cache when it
// was read before.
QString cachedKey(const char *bytes, quint32 length)
{
    if (length > KeyCache::kMaxKeyBytes)
        return utf16Text(bytes, length);
    // Keys of one kind of row differ in their ends: those and the length
    // pick the slot; the whole bytes decide.
    quint32 slot = length;
    for (quint32 i = length > 16 ? length - 16 : 0; i < length; ++i)
        slot = slot * 31 + quint8(bytes[i]);
    KeyCache::Entry &entry = keyCache.entries[slot % keyCache.entries.size()];
    if (entry.bytes.size() != int(length) ||
        std::memcmp(entry.bytes.constData(), bytes, length) != 0) {
        entry.bytes = QByteArray(bytes, int(length));
        entry.key = utf16Text(bytes, length);
    }
    return entry.key;
}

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
    // Null, empty and odd-sized texts, and those that run past what was
    // peeked, take Qt's own way.
    if (length == 0 || length % 2 != 0 || qint64(length) > peeked - 4)
        return readBlock(key);
    key = cachedKey(head + 4, length);
    if (stream.skipRawData(int(4 + length)) == int(4 + length))
        return true;
    corrupt();
    return false;
}

bool BoundedVariantReader::readPlainEntry(QString &key, QVariant &value)
{
    // Straight from the bytes of a buffer; anything but a key with a plain
    // value (int, 64-bit int, text), or anything that does not fit, is left
    // where it is, to be read the general way.
    auto *buffer = qobject_cast<QBuffer *>(stream.device());
    if (!buffer || stream.byteOrder() != QDataStream::BigEndian ||
        stream.version() < QDataStream::Qt_5_0 || !ok())
        return false;
    const QByteArray &data = buffer->data();
    const qint64 start = buffer->pos();
    if (start < 0 || start > data.size())
        return false;
    const char *bytes = data.constData() + start;
    const qint64 size = data.size() - start;
    if (size < 4)
        return false;
    const quint32 keyLength = qFromBigEndian<quint32>(bytes);
    if (keyLength == 0 || keyLength % 2 != 0 || qint64(keyLength) > size - 4 - kMinVariantBytes)
        return false;
    qint64 at = 4 + qint64(keyLength);
    const quint32 type = qFromBigEndian<quint32>(bytes + at);
    const bool isNull = bytes[at + 4] != 0;
    at += kMinVariantBytes;
    // With the null flag as stored, as readBuiltin makes it.
    QVariant read = isNull ? QVariant{QVariant::Type(type)} : QVariant(int(type), nullptr);
    switch (type) {
    case QMetaType::Int:
        if (size - at < 4)
            return false;
        *static_cast<int *>(read.data()) = qFromBigEndian<qint32>(bytes + at);
        at += 4;
        break;
    case QMetaType::LongLong:
        if (size - at < 8)
            return false;
        *static_cast<qlonglong *>(read.data()) = qFromBigEndian<qint64>(bytes + at);
        at += 8;
        break;
    case QMetaType::QString: {
        if (size - at < 4)
            return false;
        const quint32 length = qFromBigEndian<quint32>(bytes + at);
        at += 4;
        if (length == 0xffffffffu)
            break; // a null text
        if (length == 0 || length % 2 != 0 || qint64(length) > size - at)
            return false;
        *static_cast<QString *>(read.data()) = utf16Text(bytes + at, length);
        at += length;
        break;
    }
    default:
        return false;
    }
    if (!buffer->seek(start + at))
        return false;
    key = cachedKey(bytes + 4, keyLength);
    value = std::move(read);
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
                     const std::function<bool(QString &, QVariant &)> &readEntry)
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
        if (!readEntry(key, value)) {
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
    return readAssociation(*this, stream, map, [this](QString &key, QVariant &value) {
        return readPlainEntry(key, value) || (readKey(key) && readVariant(value));
    });
}

bool BoundedVariantReader::readVariantHash(QVariantHash &hash)
{
    return readAssociation(*this, stream, hash, [this](QString &key, QVariant &value) {
        return readBlock(key) && readVariant(value);
    });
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
