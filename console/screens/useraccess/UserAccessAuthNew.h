#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_NEW": nothing to do; the screen prepares an empty form and a new account is
// made by the apply with row -1.
class UserAccessAuthNew : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthNew(QObject *parent = nullptr);
    UserAccessAuthNew(QLatin1String name, InterfaceAppController *controller,
                      DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
