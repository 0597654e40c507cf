#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_ADD_PORT_APPLY": registers the chosen device, then fetches the
// port list again, also after a refusal, and shows the screen.
class ComSettingAddPortApplyAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingAddPortApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
