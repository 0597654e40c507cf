/*
 * Writes a map of int, 64-bit int and text variants straight into a byte array in QDataStream's
 * format. A caller first asks writesLike about the stream and holdsOnlyPlain about the map, since
 * appendMap checks neither. appendMap measures the whole map, grows the array once and fills it
 * through a moving pointer.
 */
#include "PlainVariantWriter.h"

#include <QtEndian>

#include <cstring>

namespace {

int textBytes(const QString &text)
{
    // A length of four bytes, then two per UTF-16 unit: "AB" takes 8 bytes, a null text only the
    // 4.
    return 4 + (text.isNull() ? 0 : text.size() * 2);
}

int variantBytes(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
        // The 5 is four bytes of type and one of null flag, so an int takes 9 bytes.
        return 5 + 4;
    case QMetaType::LongLong:
        return 5 + 8;
    default:
        // Anything else is read as a QString without a check, which is why holdsOnlyPlain must
        // have accepted the map.
        return 5 + textBytes(*static_cast<const QString *>(value.constData()));
    }
}

char *putUInt32(quint32 value, char *out)
{
    qToBigEndian(value, out);
    return out + 4;
}

char *putText(const QString &text, char *out)
{
    // A null text has this marker in place of a length, which keeps it apart from an empty one
    // with length 0.
    if (text.isNull())
        return putUInt32(0xffffffffu, out);
    out = putUInt32(quint32(text.size()) * 2, out);
    qToBigEndian<quint16>(text.utf16(), text.size(), out);
    return out + text.size() * 2;
}

char *putVariant(const QVariant &value, char *out)
{
    const int type = value.userType();
    out = putUInt32(quint32(type), out);
    // The stored flag, as Qt writes it (isNull() also looks at the value).
    *out++ = char(value.data_ptr().is_null ? 1 : 0);
    switch (type) {
    case QMetaType::Int:
        return putUInt32(quint32(value.toInt()), out);
    case QMetaType::LongLong:
        qToBigEndian(qint64(value.toLongLong()), out);
        return out + 8;
    default:
        return putText(*static_cast<const QString *>(value.constData()), out);
    }
}

} // namespace

bool PlainVariantWriter::writesLike(const QDataStream &stream)
{
    // From 5.0 on, a variant is its type, its null flag and its value.
    return stream.byteOrder() == QDataStream::BigEndian &&
           stream.version() >= QDataStream::Qt_5_0 && stream.status() == QDataStream::Ok;
}

bool PlainVariantWriter::holdsOnlyPlain(const QMap<QString, QVariant> &map)
{
    for (const QVariant &value : map) {
        const int type = value.userType();
        if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::QString)
            return false;
    }
    return true;
}

void PlainVariantWriter::appendMap(const QMap<QString, QVariant> &map, QByteArray *bytes)
{
    // Must equal what the put functions write, as they do not check bounds. One key "A" with an
    // int gives 4 + 6 + 9 = 19 bytes.
    int size = 4;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        size += textBytes(it.key()) + variantBytes(it.value());
    const int at = bytes->size();
    bytes->resize(at + size);
    // data() is taken after the resize, which may move the array. Bytes already in it stay in
    // front.
    char *out = putUInt32(quint32(map.size()), bytes->data() + at);
    // QDataStream writes a map from its last key to its first.
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        out = putText(it.key(), out);
        out = putVariant(it.value(), out);
    }
}
