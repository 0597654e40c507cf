/*
 * Turns the run event into a screen change and returns false for every other event.
 */
#include "SocketAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "ScreenChangeRequest.h"

SocketAction::SocketAction(QObject *parent) : AbstractActionObject(parent) {}

SocketAction::SocketAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    // The table is not kept here; requestScreenChange gets it from the action's dataClasses().
    Q_UNUSED(dataClasses)
}

bool SocketAction::execActionEvent(AbstractAppEvent *event)
{
    // "EVT_ID_INIT" at start-up, "EVT_ID_SOCKET_SEND" and the rest do nothing.
    if (event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    return requestScreenChange(this, event);
}
