/*
 * Looks up the data-class entry that an event points at and sends it on through the action's
 * controller; the action also supplies the table and the name that goes with the message.
 */
#include "ScreenChangeRequest.h"

#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"

bool requestScreenChange(AbstractActionObject *action, AbstractAppEvent *event)
{
    if (!event->appData() || !action->dataClasses())
        return false;
    ConvertUtils convert;
    const EventData request = convert.convToEventData(event->appData()->getData());
    DataClass *entry = action->dataClasses()->dataClassMap.value(request.target);
    if (!entry)
        return false;
    // payload is a local, so the address passed on holds only until this function returns.
    AbstractAppData payload(convert.convToVariant(DataClass(*entry)));
    return AppEventTransmit::sendEventToController(AppEventNames::VIEW_MAIN,
                                                   AppEventNames::CMD_ID_CHANGE, &payload,
                                                   action->name(), action->controller());
}
