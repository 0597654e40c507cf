#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Builds a small ZIP archive in memory (stored or deflated entries, Unix
// attributes), so tests can hand unzip entries that the zip program would
// never write, such as an entry whose headers understate its size.
class ZipBuilder
{
public:
    void add(const QByteArray &name, const QByteArray &data, quint32 unixMode = 0100644)
    {
        m_entries.append({name, data, unixMode, 0, quint32(data.size()), crc32(data)});
    }
    // Deflated, with declaredSize as the unpacked size in both headers (and
    // no true checksum when that is a lie).
    void addDeflated(const QByteArray &name, const QByteArray &data, quint32 declaredSize)
    {
        // qCompress gives a 4-byte length, the zlib header, the deflate
        // stream and the 4-byte Adler sum.
        const QByteArray zlib = qCompress(data, 9);
        const QByteArray raw = zlib.mid(6, zlib.size() - 10);
        const quint32 crc = declaredSize == quint32(data.size()) ? crc32(data) : 0;
        m_entries.append({name, raw, 0100644, 8, declaredSize, crc});
    }

    QByteArray build() const
    {
        QByteArray out;
        QByteArray central;
        for (const Entry &e : m_entries) {
            const quint32 offset = quint32(out.size());
            const quint32 crc = e.crc;
            const quint16 version = e.method == 8 ? 20 : 10;
            out += le32(0x04034b50) + le16(version) + le16(0) + le16(e.method) + le16(0) +
                   le16(0x21) + le32(crc) + le32(quint32(e.data.size())) + le32(e.size) +
                   le16(quint16(e.name.size())) + le16(0) + e.name + e.data;
            central += le32(0x02014b50) + le16(0x031e) + le16(version) + le16(0) + le16(e.method) +
                       le16(0) + le16(0x21) + le32(crc) + le32(quint32(e.data.size())) +
                       le32(e.size) + le16(quint16(e.name.size())) + le16(0) + le16(0) + le16(0) +
                       le16(0) + le32(e.mode << 16) + le32(offset) + e.name;
        }
        const quint32 centralOffset = quint32(out.size());
        out += central;
        out += le32(0x06054b50) + le16(0) + le16(0) + le16(quint16(m_entries.size())) +
               le16(quint16(m_entries.size())) + le32(quint32(central.size())) +
               le32(centralOffset) + le16(0);
        return out;
    }

private:
    struct Entry
    {
        QByteArray name;
        QByteArray data; // as stored in the archive
        quint32 mode;
        quint16 method; // 0 stored, 8 deflated
        quint32 size;   // the unpacked size the headers give
        quint32 crc;
    };

    static QByteArray le16(quint16 v)
    {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray le32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static quint32 crc32(const QByteArray &data)
    {
        quint32 crc = 0xffffffffu;
        for (char c : data) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    QList<Entry> m_entries;
};
