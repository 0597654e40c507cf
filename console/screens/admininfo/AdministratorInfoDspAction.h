#pragma once

#include "AbstractActionObject.h"

// "ACT_ADMINISTRATOR_INFO_DSP": reads the administrator's name, e-mail
// address and telephone number from the agent and shows the screen.
class AdministratorInfoDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AdministratorInfoDspAction(QObject *parent = nullptr);
    AdministratorInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                               DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
