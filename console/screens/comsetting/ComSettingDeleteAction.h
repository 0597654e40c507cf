#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_DELETE": removes the registered COM port and shows the screen
// with what the agent then holds.
class ComSettingDeleteAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingDeleteAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
