#include "LocalIpcNames.h"

#include "RootedPath.h"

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
