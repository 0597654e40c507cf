#pragma once

#include "AbstractActionObject.h"

// "ACT_UPS_LIST_GET": the main view's periodic UPS check. Asks the agent for
// its UPS count and, when the count changed, fetches the UPS list again and
// sets the payload to true.
class UPSListGetAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UPSListGetAction(QObject *parent = nullptr);
    UPSListGetAction(QLatin1String name, InterfaceAppController *controller,
                     DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
