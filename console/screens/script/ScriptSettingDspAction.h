#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_DSP": fetches the scripts and dialogue files and shows the script screen.
class ScriptSettingDspAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingDspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
