/*
 * Reads the priority entry through request() first, so an unanswered or refused reading returns
 * false without a screen change.
 */
#include "syncsetting/SynchronizationSettingDspAction.h"

SynchronizationSettingDspAction::SynchronizationSettingDspAction(QObject *parent)
    : SyncSettingAction(parent)
{
}

bool SynchronizationSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !request(QStringLiteral("DATA_ID_GET_SYNC_PRIORITY")))
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_SYNCHRONIZATION_SETTING"));
}
