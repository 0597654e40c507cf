#pragma once

#include "AbstractActionObject.h"

// "ACT_USER_ACCESS_RIGHTS_SETTING_DSP": fetches the account list and shows the user access rights
// screen.
class UserAccessRightsDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit UserAccessRightsDspAction(QObject *parent = nullptr);
    UserAccessRightsDspAction(QLatin1String name, InterfaceAppController *controller,
                              DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
