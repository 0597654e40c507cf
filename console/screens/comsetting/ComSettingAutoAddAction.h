#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_AUTO_ADD": has the agent search for a UPS, then fetches the port
// list and the UPS list again.
class ComSettingAutoAddAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingAutoAddAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
