#include "ShutdownScript.h"

#include "ScriptSettingFileAccess.h"
#include "ScriptSettingFileAccessError.h"

QList<ScriptSetting> ShutdownScript::settings()
{
    QList<ScriptSetting> picked;
    QList<ScriptSetting> all;
    try {
        all = ScriptSettingFileAccess().readPrioritySortedList();
    } catch (const ScriptSettingFileAccessError &) {
    }
    for (const ScriptSetting &setting : all) {
        if (setting.getEnabledExecShutdown() != 0)
            picked.append(setting);
    }
    return picked;
}

bool ShutdownScript::exec(QueuedScriptExec &queue)
{
    return queue.start(settings(), QueuedScriptExec::ShutdownRun);
}
