/*
 * Sends no request: a run event only raises toast "1" and returns its outcome.
 */
#include "script/ScriptSettingCancelAction.h"

ScriptSettingCancelAction::ScriptSettingCancelAction(QObject *parent) : ScriptSettingAction(parent)
{
}

bool ScriptSettingCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
