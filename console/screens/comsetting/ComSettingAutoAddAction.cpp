#include "comsetting/ComSettingAutoAddAction.h"

ComSettingAutoAddAction::ComSettingAutoAddAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingAutoAddAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !sendPassed(QStringLiteral("DATA_ID_AUTO_SEARCH_COMPORT")))
        return false;
    // One toast for the one thing the user started; the refreshes stay quiet.
    toast(QStringLiteral("6"));
    if (!sendPassed(QStringLiteral("DATA_ID_GET_COMPORT_LIST")) ||
        !sendPassed(QStringLiteral("DATA_ID_UPS_LIST")))
        return false;
    return showScreen();
}
