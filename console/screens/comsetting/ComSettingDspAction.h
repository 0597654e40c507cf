#pragma once

#include "comsetting/ComSettingAction.h"

// "ACT_COMMUNICATION_SETTINGS_DSP": reads the stored settings, the port list and the
// search type, then shows the screen. A lost connection reads as a logoff.
class ComSettingDspAction : public ComSettingAction
{
    Q_OBJECT
public:
    explicit ComSettingDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
