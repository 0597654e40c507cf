#include "LocalTimeZone.h"

#include "RootedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>

namespace {

const QString kZoneFolder = QStringLiteral("zoneinfo/");
// What the C library takes without TZ and without a zone file: UTC, as a
// rule that names no file.
const QByteArray kNoZoneFile = QByteArrayLiteral("UTC0");

} // namespace

QByteArray zoneFromLocaltime(const QString &zoneFile)
{
    const QFileInfo file(zoneFile);
    if (file.isSymLink()) {
        const QString target = file.symLinkTarget();
        if (target.isEmpty() || !QFileInfo(target).isFile())
            return QByteArray();
        const int folder = target.lastIndexOf(kZoneFolder);
        if (folder >= 0)
            return target.mid(folder + kZoneFolder.size()).toLocal8Bit();
        return ":" + QFile::encodeName(target);
    }
    if (file.isFile())
        return ":" + QFile::encodeName(file.absoluteFilePath());
    return QByteArray();
}

QString systemZoneFile()
{
    return rootedPath(QStringLiteral("/etc/localtime"));
}

bool setZoneFromSystem()
{
    if (std::getenv("TZ"))
        return false;
    const QByteArray zone = zoneFromLocaltime(systemZoneFile());
    // Without a zone file and without TZ the C library would look for the
    // file at every local time it converts.
    applyZone(zone.isEmpty() ? kNoZoneFile : zone);
    return true;
}

QByteArray zoneText(const QByteArray &zone)
{
    if (!zone.startsWith(':'))
        return QByteArray();
    QFile file(QFile::decodeName(zone.mid(1)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void applyZone(const QByteArray &zone)
{
    QByteArray value = zone;
    if (value == qgetenv("TZ") && value.startsWith(":/")) {
        const int slash = value.lastIndexOf('/');
        value = value.left(slash) + "/." + value.mid(slash);
    }
    qputenv("TZ", value);
    ::tzset();
}
