/*
 * Composes both pipe paths from the current MAC_TEMPORARY() on every call.
 */
#include "TrayConstants.h"

#include "LocalIpcNames.h"

QString TRAYKEEPER_PIPE_IN()
{
    return MAC_TEMPORARY() + QStringLiteral("Traykeeper.in");
}

QString TRAYKEEPER_PIPE_OUT()
{
    return MAC_TEMPORARY() + QStringLiteral("Traykeeper.out");
}
