#include "useraccess/UserAccessAuthApply.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthApply::UserAccessAuthApply(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthApply::UserAccessAuthApply(QLatin1String name, InterfaceAppController *controller,
                                         DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthApply::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    CommandClass *command =
        userAccessCommand(*this, "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO");
    if (!command)
        return false;
    // Only a new account's refusal means its login ID is taken; a refused
    // change of an existing one is a plain failure.
    const bool newAccount =
        command->itemMap.value(QStringLiteral("ITEM_USER_ACCESS_LIST_ID_SET")).toInt() < 0;
    const bool stored =
        userAccessExchange(*this, "DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO",
                           newAccount ? QStringLiteral("9") : QStringLiteral("999"));
    // The typed password must not stay in memory or reach QML later.
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_PASSWORD_SET")] = QString();
    if (!stored)
        return false;
    showChangedList(*this);
    displayToast(QStringLiteral("0"));
    return true;
}
