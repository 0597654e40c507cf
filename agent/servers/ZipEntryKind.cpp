#include "ZipEntryKind.h"

#include <QRegularExpression>

namespace {
// Systems that store no Unix mode: their entries are plain files unless an
// attribute bit says otherwise. Host 10 is listed as TOPS-20 ("t20"), but
// Windows tools write it for NTFS with the same attribute bits; unzip shows
// none of them for it, so its directories are known by their trailing "/".
bool storesAttributesOnly(const QString &system)
{
    return system == QLatin1String("fat") || system == QLatin1String("ntf") ||
           system == QLatin1String("vft") || system == QLatin1String("hpf") ||
           system == QLatin1String("t20");
}
} // namespace

ZipEntryKind zipEntryKind(const QString &permissions, const QString &system, const QString &name)
{
    if (permissions.isEmpty())
        return ZipEntryKind::Other;
    switch (permissions.at(0).toLatin1()) {
    case '-':
        return name.endsWith(QLatin1Char('/')) ? ZipEntryKind::Directory
                                               : ZipEntryKind::RegularFile;
    case 'd':
        return ZipEntryKind::Directory;
    case 'l':
        return ZipEntryKind::Link;
    case '?':
        // No attribute bit shown: a plain file or, by its name, a directory
        // for the systems that have no other kinds to store.
        if (!storesAttributesOnly(system))
            return ZipEntryKind::Other;
        return name.endsWith(QLatin1Char('/')) ? ZipEntryKind::Directory
                                               : ZipEntryKind::RegularFile;
    default:
        return ZipEntryKind::Other;
    }
}

bool readZipListedEntry(const QString &line, ZipListedEntry *entry)
{
    static const QRegularExpression entryLine(
        QStringLiteral("^(\\S{7,10})\\s+\\S+\\s+(\\S+)\\s+(\\d+)\\s+(\\S+)\\s+\\d+\\s+\\S+\\s+\\S+"
                       "\\s+\\S+\\s(.*)$"));
    const QRegularExpressionMatch match = entryLine.match(line);
    if (!match.hasMatch())
        return false;
    entry->name = match.captured(5);
    entry->size = match.captured(3).toLongLong();
    const QString type = match.captured(4);
    entry->encrypted = type.startsWith(QLatin1Char('T')) || type.startsWith(QLatin1Char('B'));
    entry->kind = zipEntryKind(match.captured(1), match.captured(2), entry->name);
    return true;
}
