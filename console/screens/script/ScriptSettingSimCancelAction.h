#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_SIM_CANCEL": asks the agent to stop a running test.
class ScriptSettingSimCancelAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingSimCancelAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
