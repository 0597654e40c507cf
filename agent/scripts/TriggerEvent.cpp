/*
 * Filters the stored script settings by event id and hands the matches to a queue in the order
 * they were read; the shorter execTrigger() runs them as EventRun.
 */
#include "TriggerEvent.h"

#include "ScriptSettingFileAccess.h"

QList<ScriptSetting> TriggerEvent::settings(int eventId)
{
    QList<ScriptSetting> picked;
    for (const ScriptSetting &setting : ScriptSettingFileAccess::readPrioritySortedListOrNone()) {
        if (setting.getEventList().contains(eventId))
            picked.append(setting);
    }
    return picked;
}

bool TriggerEvent::execTrigger(int eventId, QueuedScriptExec &queue)
{
    return execTrigger(eventId, queue, QueuedScriptExec::EventRun);
}

bool TriggerEvent::execTrigger(int eventId, QueuedScriptExec &queue, QueuedScriptExec::RunKind kind)
{
    // The queue is started even when no setting matched, so its start() decides the result for an
    // empty list.
    return queue.start(settings(eventId), kind);
}
