/*
 * Sends the priority entry through request() and raises the notice only after that succeeded; a
 * refusal ends before the toast.
 */
#include "syncsetting/SynchronizationSettingApplyAction.h"

SynchronizationSettingApplyAction::SynchronizationSettingApplyAction(QObject *parent)
    : SyncSettingAction(parent)
{
}

bool SynchronizationSettingApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !request(QStringLiteral("DATA_ID_SET_SYNC_PRIORITY")))
        return false;
    toast(QStringLiteral("0"));
    return false;
}
