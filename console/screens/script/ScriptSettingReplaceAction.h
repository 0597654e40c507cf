#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_REPLACE": has the agent swap the priorities of two scripts, then shows the
// list again.
class ScriptSettingReplaceAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingReplaceAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
