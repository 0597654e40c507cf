/*
 * Declares an action that needs only the inherited event check and toast, and leaves the base's
 * request() unused.
 */
#pragma once

#include "syncsetting/SyncSettingAction.h"

// "ACT_SYNCHRONIZATION_SETTING_CANCEL": confirms the cancellation.
class SynchronizationSettingCancelAction : public SyncSettingAction
{
    Q_OBJECT
public:
    explicit SynchronizationSettingCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
