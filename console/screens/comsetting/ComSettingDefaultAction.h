#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_DEFAULT": shows the agent's defaults; nothing is stored until
// the user submits them.
class ComSettingDefaultAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingDefaultAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
