#pragma once

#include <QByteArray>
#include <QtEndian>

// One frame of the named-pipe transport as raw bytes: the four header values
// (little-endian on the supported machines), then the data.
inline QByteArray frame(quint32 type, quint32 first, quint32 second, const QByteArray &data = {})
{
    QByteArray bytes(16, '\0');
    qToLittleEndian<quint32>(0x88A, bytes.data());
    qToLittleEndian<quint32>(type, bytes.data() + 4);
    qToLittleEndian<quint32>(first, bytes.data() + 8);
    qToLittleEndian<quint32>(second, bytes.data() + 12);
    return bytes + data;
}
