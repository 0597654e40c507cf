/*
 * Reads with argument 1 instead of 0, and shows the screen only if that passed.
 */
#include "comsetting/ComSettingDefaultAction.h"

ComSettingDefaultAction::ComSettingDefaultAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingDefaultAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !readSettings(1))
        return false;
    return showScreen();
}
