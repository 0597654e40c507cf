#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_MODIFY": fetches the account of the row in the data text for editing (never
// its password), then the list again.
class UserAccessAuthModify : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthModify(QObject *parent = nullptr);
    UserAccessAuthModify(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
