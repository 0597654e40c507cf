#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_APPLY": stores the five settings the view wrote. Values the
// screen never offers are refused before sending. The event's data is "1" when a
// network value changed (the agent then ends the logon, so no toast).
class ComSettingApplyAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
