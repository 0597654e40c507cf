#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_MODIFY": loads the script whose number the screen passed, and whether a test
// runs.
class ScriptSettingModifiyAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingModifiyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
