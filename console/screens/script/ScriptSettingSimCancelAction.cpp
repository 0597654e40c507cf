#include "script/ScriptSettingSimCancelAction.h"

ScriptSettingSimCancelAction::ScriptSettingSimCancelAction(QObject *parent)
    : ScriptSettingAction(parent)
{
}

// A lost link is reported like any other (popup, agent list); a refusal
// only means no test was running.
bool ScriptSettingSimCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (isRun(event))
        exchange(entry(QStringLiteral("DATA_ID_GET_SCRIPT_CANCEL")));
    return false;
}
