#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_APPLY": creates (row -1) or changes an account from the items the screen
// wrote; the typed password is cleared whatever the outcome.
class UserAccessAuthApply : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthApply(QObject *parent = nullptr);
    UserAccessAuthApply(QLatin1String name, InterfaceAppController *controller,
                        DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
