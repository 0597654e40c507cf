#pragma once

#include "AbstractActionObject.h"

class DataClass;
class DataClassController;

// "ACT_KEEP_ALIVE": while the user works in the console, tells the agent
// that the logon is still in use. A keep-alive that fails is dropped
// silently: the next screen request meets and reports the same condition.
class KeepAliveAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit KeepAliveAction(QObject *parent = nullptr);
    KeepAliveAction(QLatin1String name, InterfaceAppController *controller,
                    DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
    bool sendData(DataClass *record);
};
