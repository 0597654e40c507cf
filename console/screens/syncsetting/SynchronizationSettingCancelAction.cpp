/*
 * Asks nothing of the agent: a run event raises the notice, and other events return false.
 */
#include "syncsetting/SynchronizationSettingCancelAction.h"

SynchronizationSettingCancelAction::SynchronizationSettingCancelAction(QObject *parent)
    : SyncSettingAction(parent)
{
}

bool SynchronizationSettingCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
