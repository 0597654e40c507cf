/*
 * Answers a run event by sending the main view the data class entry that the event's target names,
 * and offers two helpers that reorder a stored list. The helpers take a copy of the list, swap two
 * neighbours and store it back, so the change takes effect only with that last step.
 */
#include "script/ListAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"

ListAction::ListAction(QObject *parent) : AbstractActionObject(parent) {}

bool ListAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN || !event->appData() ||
        !dataClasses())
        return false;
    const EventData request = ConvertUtils().convToEventData(event->appData()->getData());
    const DataClass *screen = dataClasses()->dataClassMap.value(request.target, nullptr);
    if (!screen)
        return false;
    // The entry is copied into the payload, so the table's own object is not handed out.
    AbstractAppData payload(ConvertUtils().convToVariant(DataClass(*screen)));
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN,
                                                   QLatin1String("CMD_ID_LIST_UPDATE"), &payload,
                                                   name(), controller());
}

void ListAction::replaceUp(int row, const QString &key)
{
    QList<QVariant> list = dataClasses()->getDataClassVarList(key);
    if (row < 0 || row >= list.size())
        return;
    // Row 2 of A, B, C gives A, C, B. Row 0 has no neighbour above, so the list is stored back
    // unchanged.
    if (row > 0)
        list.swapItemsAt(row, row - 1);
    dataClasses()->setDataClassVarList(key, list);
}

void ListAction::replaceDown(int row, const QString &key)
{
    QList<QVariant> list = dataClasses()->getDataClassVarList(key);
    if (row < 0 || row >= list.size())
        return;
    if (row + 1 < list.size())
        list.swapItemsAt(row, row + 1);
    dataClasses()->setDataClassVarList(key, list);
}
