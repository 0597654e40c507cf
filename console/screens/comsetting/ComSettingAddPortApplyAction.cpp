#include "comsetting/ComSettingAddPortApplyAction.h"

ComSettingAddPortApplyAction::ComSettingAddPortApplyAction(QObject *parent)
    : ComSettingAction(parent)
{
}

bool ComSettingAddPortApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    // Popup 90 names the one refusal the agent makes here: a port already registered.
    const Sent registered =
        send(entry(QStringLiteral("DATA_ID_SET_COMPORT")), QStringLiteral("90"));
    if (registered == Sent::Disconnected)
        return false;
    if (registered == Sent::Passed)
        toast(QStringLiteral("0"));
    if (!sendPassed(QStringLiteral("DATA_ID_GET_COMPORT_LIST")))
        return false;
    return showScreen();
}
