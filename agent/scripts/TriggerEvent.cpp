#include "TriggerEvent.h"

#include "ScriptSettingFileAccess.h"
#include "ScriptSettingFileAccessError.h"

QList<ScriptSetting> TriggerEvent::settings(int eventId)
{
    QList<ScriptSetting> picked;
    QList<ScriptSetting> all;
    try {
        all = ScriptSettingFileAccess().readPrioritySortedList();
    } catch (const ScriptSettingFileAccessError &) {
    }
    for (const ScriptSetting &setting : all) {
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
    return queue.start(settings(eventId), kind);
}
