#pragma once

#include "script/ScriptSettingAction.h"

// "ACT_SCRIPT_SETTING_DELETE": deletes the script whose number the screen passed; a refusal shows
// the error popup, not "Deleted".
class ScriptSettingDeleteAction : public ScriptSettingAction
{
    Q_OBJECT
public:
    explicit ScriptSettingDeleteAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
