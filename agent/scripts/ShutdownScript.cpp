/*
 * Filters the stored settings by their shutdown flag and hands the result to the queue, keeping
 * the order in which they were read.
 */
#include "ShutdownScript.h"

#include "ScriptSettingFileAccess.h"

QList<ScriptSetting> ShutdownScript::settings()
{
    QList<ScriptSetting> picked;
    for (const ScriptSetting &setting : ScriptSettingFileAccess::readPrioritySortedListOrNone()) {
        if (setting.getEnabledExecShutdown() != 0)
            picked.append(setting);
    }
    return picked;
}

bool ShutdownScript::exec(QueuedScriptExec &queue)
{
    return queue.start(settings(), QueuedScriptExec::ShutdownRun);
}
