#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_LOGOFF": logs the console off the agent, closes the connection and
// shows the agent list. A logoff that could not be sent because another
// request is under way leaves the console logged on where it is.
class LogoffAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit LogoffAction(QObject *parent = nullptr);
    LogoffAction(QLatin1String name, InterfaceAppController *controller,
                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
