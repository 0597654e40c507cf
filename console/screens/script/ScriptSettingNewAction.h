#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_NEW": empties the loaded script for a new one; no request.
class ScriptSettingNewAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingNewAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
