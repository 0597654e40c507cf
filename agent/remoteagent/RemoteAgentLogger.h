#pragma once

#include <QString>

// The remote-agent debug log: daily files "RemoteAgent" + MMDD in the log
// directory, written only when LOG_ENABLED of RemoteAgent.ini is on. Safe
// from every thread: the store is made once and serialises its appends.
class RemoteAgentLogger
{
public:
    static void write(const QString &text);
};
