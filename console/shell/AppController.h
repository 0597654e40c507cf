#pragma once

#include "AbstractAppController.h"

// The console's controller: at start it sends the four start-up events.
class AppController : public AbstractAppController
{
    Q_OBJECT
public:
    AppController(AbstractViewFactory *viewFactory, AbstractActionFactory *actionFactory,
                  QObject *parent = nullptr);

    // "ACT_SOCKET", "ACT_GETDATA" and "ACT_LIST" with "EVT_ID_INIT", then
    // "ACT_APPINIT" with "EVT_ID_RUN", each delivered at once; the result of
    // the last.
    bool run();
    bool initStarter();
};
