/*
 * Turns the start-up run event into the set-up command for the main view. The command is sent, not
 * posted, so the view has handled it before this returns, and the controller's result goes back to
 * the sender of the run event.
 */
#include "AppInitAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"

AppInitAction::AppInitAction(QObject *parent) : AbstractActionObject(parent) {}

AppInitAction::AppInitAction(QLatin1String name, InterfaceAppController *controller,
                             DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    Q_UNUSED(dataClasses)
}

bool AppInitAction::execActionEvent(AbstractAppEvent *event)
{
    // Any other id is answered with false and sends nothing.
    if (event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    return AppEventTransmit::sendEventToController(
        AppEventNames::VIEW_MAIN, AppEventNames::CMD_ID_INIT, nullptr, name(), controller());
}
