/*
 * Wraps a target, an id and a payload in an event for the controller. A sent event can live on the
 * stack because delivery ends before the call returns; a posted one must be on the heap, since
 * Qt's queue deletes it.
 */
#include "AppEventTransmit.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "InterfaceAppController.h"

#include <QCoreApplication>

bool AppEventTransmit::sendEventToController(QLatin1String target, QLatin1String eventId,
                                             AbstractAppData *payload, QLatin1String sender,
                                             InterfaceAppController *controller)
{
    if (!controller)
        return false;
    AbstractAppEvent event(target, eventId, payload, sender, AbstractAppEvent::SEND);
    const bool result = QCoreApplication::sendEvent(controller, &event);
    // Called whatever the result was, so it tells the payload that delivery is over, not that it
    // succeeded.
    if (payload)
        payload->deliveryDone();
    return result;
}

void AppEventTransmit::postEventToController(QLatin1String target, QLatin1String eventId,
                                             AbstractAppData *payload, QLatin1String sender,
                                             InterfaceAppController *controller)
{
    if (!controller) {
        // The caller has given the payload away in either case, and without a controller no
        // receiver would release it.
        delete payload;
        return;
    }
    QCoreApplication::postEvent(
        controller, new AbstractAppEvent(target, eventId, payload, sender, AbstractAppEvent::POST));
}
