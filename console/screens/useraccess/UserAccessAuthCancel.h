#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_CANCEL": confirms a cancelled edit; nothing goes to the agent.
class UserAccessAuthCancel : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthCancel(QObject *parent = nullptr);
    UserAccessAuthCancel(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
