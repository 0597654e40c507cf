#pragma once

#include "AgentFixture.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A disk that refuses the agent's flushes, as a full or failing one does,
// for the end-to-end tests of saves the disk refuses. SLOW_FSYNC_LIBRARY is
// the preload library's path, from the test's build.
namespace FailingFlushes {

// Flushes fail while the marker whose path this returns exists.
inline QString failFlushesWhileMarked(AgentFixture &fixture)
{
    const QString marker = fixture.root() + "/failing-disk";
    fixture.setAgentEnvironment("LD_PRELOAD", QStringLiteral(SLOW_FSYNC_LIBRARY));
    fixture.setAgentEnvironment("SLOW_FSYNC_WHILE", marker);
    fixture.setAgentEnvironment("SLOW_FSYNC_MS", "0");
    fixture.setAgentEnvironment("SLOW_FSYNC_FAIL", "1");
    return marker;
}

inline bool createMarker(const QString &path)
{
    QFile marker(path);
    return marker.open(QIODevice::WriteOnly);
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

} // namespace FailingFlushes
