#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_SOCKET": shows the screen that an event with "EVT_ID_RUN" names;
// nothing at start-up.
class SocketAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SocketAction(QObject *parent = nullptr);
    SocketAction(QLatin1String name, InterfaceAppController *controller,
                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
