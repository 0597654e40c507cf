#pragma once

#include <QString>
#include <QtGlobal>

// What an entry of a ZIP archive is, judged by its type whatever system's
// tool made it: Unix tools store a Unix mode, FAT, NTFS and VFAT tools only
// attribute bits, which "unzip -Z -l" shows as 7 characters ("-rw-a--", or
// "?rw-------" when no bit is set; always "?" for host 10, "t20").
enum class ZipEntryKind
{
    RegularFile,
    Directory,
    Link,
    Other, // devices, pipes, volume labels, what the listing cannot tell
};

struct ZipListedEntry
{
    ZipEntryKind kind = ZipEntryKind::Other;
    QString name;
    qint64 size = 0;
    // Its type column capitalised: the entry needs a password to unpack.
    bool encrypted = false;
};

// Reads one entry line of "unzip -Z -l": permissions, version, system, size,
// type, packed size, method, date, time and name. False when the line is no
// entry line; then entry is left as it was.
bool readZipListedEntry(const QString &line, ZipListedEntry *entry);

// The kind an entry's permissions column gives, for the system column
// ("unx", "fat", "ntf", "vft", "t20", ...) of its line and its name.
ZipEntryKind zipEntryKind(const QString &permissions, const QString &system, const QString &name);
