/*
 * Opens the screen that the event names as its target, after one exchange of the UPS list. The
 * target must be an entry of the data table, and a failed exchange ends the action before the view
 * hears of it. The screen change is sent last, once the interval item has been set.
 */
#include "toppage/TopPageInfoDspAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "common/UpsCheckedExchange.h"

TopPageInfoDspAction::TopPageInfoDspAction(QObject *parent) : AbstractActionObject(parent) {}

TopPageInfoDspAction::TopPageInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    Q_UNUSED(dataClasses)
}

bool TopPageInfoDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (event->eventId() != AppEventNames::EVT_ID_RUN || !event->appData() || !dataClasses())
        return false;
    ConvertUtils convert;
    const EventData request = convert.convToEventData(event->appData()->getData());
    const QMap<QString, DataClass *> &table = dataClasses()->dataClassMap;
    DataClass *screen = table.value(request.target);
    DataClass *upsList = table.value(QStringLiteral("DATA_ID_UPS_LIST"));
    // Only a screen of the table can be shown.
    if (!screen || !upsList)
        return false;

    // The agent's answer without UPS still leads on to the page.
    if (!exchangeWithUpsCheck(this, upsList))
        return false;

    // If the entry or its command is missing, the interval stays as it was and the page is still
    // shown.
    if (DataClass *comInfo = table.value(QStringLiteral("DATA_ID_GET_COM_INFO"))) {
        if (CommandClass *interval =
                comInfo->commandMap.value(QStringLiteral("GET_UPDATEDATA_INTERVAL")))
            interval->itemMap[QStringLiteral("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET")] = 1;
    }

    // A copy of the screen's entry is the payload, and the outcome of the send becomes the
    // action's result.
    AbstractAppData payload(convert.convToVariant(DataClass(*screen)));
    return AppEventTransmit::sendEventToController(
        AppEventNames::VIEW_MAIN, AppEventNames::CMD_ID_CHANGE, &payload, name(), controller());
}
