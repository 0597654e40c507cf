#pragma once

#include "syncsetting/SyncSettingAction.h"

// "ACT_SYNCHRONIZATION_SETTING_DSP": reads which side wins at the agent's
// synchronisation and shows the screen.
class SynchronizationSettingDspAction : public SyncSettingAction
{
    Q_OBJECT
public:
    explicit SynchronizationSettingDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
