#pragma once

#include "syncsetting/SyncSettingAction.h"

// "ACT_SYNCHRONIZATION_SETTING_APPLY": stores the priority the view wrote;
// "Submitted" only when the agent stored it.
class SynchronizationSettingApplyAction : public SyncSettingAction
{
    Q_OBJECT
public:
    explicit SynchronizationSettingApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
