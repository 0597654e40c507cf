#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Builds a small ZIP archive in memory (stored or deflated entries, Unix
// attributes or those of another system), so tests can hand unzip entries
// that the zip program would never write, such as an entry whose headers
// understate its size.
class ZipBuilder
{
public:
    void add(const QByteArray &name, const QByteArray &data, quint32 unixMode = 0100644)
    {
        m_entries.append({name, data, unixMode << 16, 0, quint32(data.size()), crc32(data)});
    }
    // As a tool of another system writes it: madeBy is the system's number
    // (0 FAT, 11 NTFS, 14 VFAT), external its attribute bits (0x20 archive,
    // 0x10 directory, 0x01 read-only).
    void addMadeBy(const QByteArray &name, const QByteArray &data, quint8 system, quint32 external)
    {
        m_entries.append({name, data, external, 0, quint32(data.size()), crc32(data),
                          quint16(system << 8 | 20)});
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
        m_entries.append({name, raw, 0100644u << 16, 8, declaredSize, crc});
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
            central += le32(0x02014b50) + le16(e.madeBy) + le16(version) + le16(0) +
                       le16(e.method) + le16(0) + le16(0x21) + le32(crc) +
                       le32(quint32(e.data.size())) + le32(e.size) + le16(quint16(e.name.size())) +
                       le16(0) + le16(0) + le16(0) + le16(0) + le32(e.external) + le32(offset) +
                       e.name;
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
        QByteArray data;  // as stored in the archive
        quint32 external; // the attributes as stored: Unix mode << 16 when made on Unix
        quint16 method;   // 0 stored, 8 deflated
        quint32 size;     // the unpacked size the headers give
        quint32 crc;
        quint16 madeBy = 0x031e; // Unix, version 3.0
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
