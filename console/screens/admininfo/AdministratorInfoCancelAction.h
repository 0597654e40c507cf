#pragma once

#include "AbstractActionObject.h"

// "ACT_ADMINISTRATOR_INFO_CANCEL": shows the screen again with the texts last
// read from the agent and confirms with "Canceled"; no request.
class AdministratorInfoCancelAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AdministratorInfoCancelAction(QObject *parent = nullptr);
    AdministratorInfoCancelAction(QLatin1String name, InterfaceAppController *controller,
                                  DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
