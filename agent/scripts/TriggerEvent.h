#pragma once

#include "QueuedScriptExec.h"

// Picks the scripts registered for an event.
class TriggerEvent
{
public:
    // The stored settings whose event list holds the id, in priority order;
    // the run-at-shutdown flag plays no part.
    static QList<ScriptSetting> settings(int eventId);
    bool execTrigger(int eventId, QueuedScriptExec &queue);
    bool execTrigger(int eventId, QueuedScriptExec &queue, QueuedScriptExec::RunKind kind);
};
