#pragma once

#include <QLatin1String>
#include <QObject>

class AbstractAppData;
class InterfaceAppController;

// Sends and posts application events to the controller.
class AppEventTransmit : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Delivered at once; the caller keeps the payload. The controller's
    // result, false without a controller.
    static bool sendEventToController(QLatin1String target, QLatin1String eventId,
                                      AbstractAppData *payload, QLatin1String sender,
                                      InterfaceAppController *controller);
    // Queued; the payload must be on the heap and is released once, by
    // whoever handles the event last.
    static void postEventToController(QLatin1String target, QLatin1String eventId,
                                      AbstractAppData *payload, QLatin1String sender,
                                      InterfaceAppController *controller);
};
