/*
 * Starts the console by sending four events to itself in a fixed order. Each delivery finishes
 * before the next begins, so the other three targets have had their initialisation event before
 * ACT_APPINIT has the main view set up.
 */
#include "AppController.h"

#include "AppEventNames.h"
#include "AppEventTransmit.h"

AppController::AppController(AbstractViewFactory *viewFactory, AbstractActionFactory *actionFactory,
                             QObject *parent)
    : AbstractAppController(viewFactory, actionFactory, parent)
{
}

bool AppController::run()
{
    using namespace AppEventNames;
    AppEventTransmit::sendEventToController(ACT_SOCKET, EVT_ID_INIT, nullptr, APP_CONTROLLER, this);
    AppEventTransmit::sendEventToController(ACT_GETDATA, EVT_ID_INIT, nullptr, APP_CONTROLLER,
                                            this);
    AppEventTransmit::sendEventToController(ACT_LIST, EVT_ID_INIT, nullptr, APP_CONTROLLER, this);
    // Only this result is returned; a false from the three sends before it does not stop the
    // sequence.
    return AppEventTransmit::sendEventToController(ACT_APPINIT, EVT_ID_RUN, nullptr, APP_CONTROLLER,
                                                   this);
}

bool AppController::initStarter()
{
    return run();
}
