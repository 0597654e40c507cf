/*
 * Passes framework events to the subclass's execCommandEvent() and leaves the others to QObject,
 * which needs them for timers, queued calls and deferred deletion. A handler must not keep a
 * posted event's payload, because it is deleted right after the handler returns.
 */
#include "AbstractViewObject.h"

#include "AbstractAppEvent.h"

AbstractViewObject::AbstractViewObject(QLatin1String name, InterfaceAppController *controller,
                                       QObject *parent)
    : QObject(parent), m_name(name.data(), name.size()), m_controller(controller)
{
}

bool AbstractViewObject::event(QEvent *event)
{
    if (!event || event->type() != AbstractAppEvent::custom_type())
        return QObject::event(event);
    auto *appEvent = static_cast<AbstractAppEvent *>(event);
    const bool result = execCommandEvent(appEvent);
    // A posted event's payload is released by its receiver, once.
    if (appEvent->mode() == AbstractAppEvent::POST && appEvent->appData())
        appEvent->deleteAppData();
    return result;
}
