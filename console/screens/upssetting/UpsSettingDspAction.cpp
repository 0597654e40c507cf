/*
 * Exchanges the UPS list with the agent and opens the UPS setting screen only if that was
 * answered; a missing list entry or a failed exchange leaves the screen unopened.
 */
#include "upssetting/UpsSettingDspAction.h"

#include "CommandClass.h"
#include "DataClass.h"

UpsSettingDspAction::UpsSettingDspAction(QObject *parent) : UpsScreenAction(parent) {}

bool UpsSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *list = entry(QStringLiteral("DATA_ID_UPS_LIST"));
    if (!list)
        return false;
    if (exchange(list, Write::AfterCheck) != Outcome::Answered)
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_UPS_SETTING"));
}
