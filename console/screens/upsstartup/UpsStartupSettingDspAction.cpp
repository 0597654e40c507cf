/*
 * Switches to the start-up settings screen without any exchange of its own and returns the result
 * of the switch.
 */
#include "upsstartup/UpsStartupSettingDspAction.h"

UpsStartupSettingDspAction::UpsStartupSettingDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool UpsStartupSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_UPS_STARTUP_SETTING"));
}
