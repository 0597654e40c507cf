#include "comsetting/ComSettingAddPortAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ComSettingAddPortAction::ComSettingAddPortAction(QObject *parent) : ComSettingAction(parent) {}

bool ComSettingAddPortAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *ports = entry(QStringLiteral("DATA_ID_GET_AVAILABLE_PORT"));
    CommandClass *offer = command(ports, QStringLiteral("GET_AVAILABLE_PORT"));
    if (!offer)
        return false;
    // Devices of an earlier fetch must not outlive this one.
    offer->listMap[QStringLiteral("ITEM_COM_SETTING_AVAILABLE_PORT")].clear();
    // A refusal means there is no device to offer: the empty list is the answer.
    const Sent sent = send(ports, QString());
    if (sent == Sent::Refused)
        offer->listMap[QStringLiteral("ITEM_COM_SETTING_AVAILABLE_PORT")].clear();
    else if (sent != Sent::Passed)
        return false;
    return reflectItems();
}
