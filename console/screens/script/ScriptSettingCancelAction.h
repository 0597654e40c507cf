/*
 * Adds one event handler to the shared script action and keeps no state of its own.
 */
#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_CANCEL": confirms an abandoned edit.
class ScriptSettingCancelAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingCancelAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
