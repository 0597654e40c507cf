#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_APPLY": stores the edited script on the agent; true only when the agent
// stored it.
class ScriptSettingApplyAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingApplyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
