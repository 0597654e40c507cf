#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_SIM_RESULT_UPDATE": the refresh of a test run: its state, the Test button's
// grey-out and the result text.
class ScriptSettingSimResultUpdateAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingSimResultUpdateAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
