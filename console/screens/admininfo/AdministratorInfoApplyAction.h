#pragma once

#include "AbstractActionObject.h"

// "ACT_ADMINISTRATOR_INFO_APPLY": sends the three texts the screen wrote to
// the agent; "Submitted" only when the agent stored them.
class AdministratorInfoApplyAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AdministratorInfoApplyAction(QObject *parent = nullptr);
    AdministratorInfoApplyAction(QLatin1String name, InterfaceAppController *controller,
                                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
