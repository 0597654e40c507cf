#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COM_SETTING_ADD_PORT": fetches the serial devices the agent offers for the
// add dialog; none to offer is no error.
class ComSettingAddPortAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingAddPortAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
