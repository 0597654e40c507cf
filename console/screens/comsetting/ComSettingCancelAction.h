#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_CANCEL": shows the stored settings again and says so.
class ComSettingCancelAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
