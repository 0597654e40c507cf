/*
 * On a run event, returns the result of the shared list fetch.
 */
#include "script/ScriptSettingDspAction.h"

ScriptSettingDspAction::ScriptSettingDspAction(QObject *parent) : ScriptSettingAction(parent) {}

bool ScriptSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && showList();
}
