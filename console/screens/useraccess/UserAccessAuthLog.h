#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_AUTH_LOG": fetches the agent's user access log and shows the screen again.
class UserAccessAuthLog : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessAuthLog(QObject *parent = nullptr);
    UserAccessAuthLog(QLatin1String name, InterfaceAppController *controller,
                      DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
