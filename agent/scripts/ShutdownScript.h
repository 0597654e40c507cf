#pragma once

#include "QueuedScriptExec.h"

// Picks the scripts that run in the shutdown sequence.
class ShutdownScript
{
public:
    // The stored settings flagged to run at shutdown, in priority order.
    static QList<ScriptSetting> settings();
    // Starts them; what the queue's start returns.
    bool exec(QueuedScriptExec &queue);
};
