#include "LocalTimeZone.h"

#include "RootedPath.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>

namespace {

const QString kZoneFolder = QStringLiteral("zoneinfo/");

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
    if (zone.isEmpty())
        return false;
    applyZone(zone);
    return true;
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
