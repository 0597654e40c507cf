#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_DELETE": deletes the account of the row in the data text, then fetches the
// list again.
class UserAccessAuthDelete : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthDelete(QObject *parent = nullptr);
    UserAccessAuthDelete(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
