#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_UI": fetches the rights of the account that has just logged on and
// publishes them; fails closed.
class UserAccessAuthUi : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthUi(QObject *parent = nullptr);
    UserAccessAuthUi(QLatin1String name, InterfaceAppController *controller,
                     DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
