/*
 * Shows the screen only after a passed read; the toast alone then decides the return value.
 */
#include "comsetting/ComSettingCancelAction.h"

ComSettingCancelAction::ComSettingCancelAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !readSettings(0))
        return false;
    showScreen();
    return toast(QStringLiteral("1"));
}
