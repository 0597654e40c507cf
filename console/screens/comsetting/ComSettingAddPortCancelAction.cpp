/*
 * Answers a run event with toast "1" and sends no request; other events return false.
 */
#include "comsetting/ComSettingAddPortCancelAction.h"

ComSettingAddPortCancelAction::ComSettingAddPortCancelAction(QObject *parent)
    : ComSettingAction(parent)
{
}

bool ComSettingAddPortCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
