#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_TEST": has the agent run the edited values once; true when the agent started
// the run.
class ScriptSettingTestAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingTestAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
