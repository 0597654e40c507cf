/*
 * Redraws the UPS setting screen, then shows toast "1"; the toast's result is what the caller
 * gets.
 */
#include "upssetting/UpsSettingCancelAction.h"

UpsSettingCancelAction::UpsSettingCancelAction(QObject *parent) : UpsScreenAction(parent) {}

bool UpsSettingCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_UPS_SETTING"));
    return toast(QStringLiteral("1"));
}
