#include "LocalIpcNames.h"

#include "RootedPath.h"

#include <QFileInfo>

QString MAC_TEMPORARY()
{
    return rootedPath(QStringLiteral("/var/lib/KAVEX/VYX/") + MAC_VERSION +
                      QStringLiteral("/tmp/"));
}

QString MAC_SYSTEM()
{
    return rootedPath(QStringLiteral("/var/lib/KAVEX/VYX/") + MAC_VERSION +
                      QStringLiteral("/sys/"));
}

QString MAC_INST_DIR()
{
    // An installed program lies beside the launchctl stand-in, under whatever
    // prefix it was installed to; a program run from elsewhere (the build
    // tree) uses the default installation under the data root.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString ownDir = QFileInfo(self.symLinkTarget()).absolutePath();
    if (!self.symLinkTarget().isEmpty() &&
        QFileInfo(ownDir + QStringLiteral("/launchctl")).isFile())
        return ownDir + QStringLiteral("/");
    return rootedPath(QStringLiteral("/usr/local/bin/KAVEX/VYX/") + MAC_VERSION +
                      QStringLiteral("/"));
}

QString SVIN_FILE_PATH()
{
    return MAC_TEMPORARY() + QStringLiteral("askps.in");
}

QString SVOUT_FILE_PATH()
{
    return MAC_TEMPORARY() + QStringLiteral("askps.out");
}
