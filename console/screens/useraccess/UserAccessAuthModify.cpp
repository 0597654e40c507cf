/*
 * Fetches one account for editing and then refreshes the account list. The command in the shared
 * table carries the row out and the account back, so the row has to be set before the exchange.
 */
#include "useraccess/UserAccessAuthModify.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "sendcommand/EntryToView.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthModify::UserAccessAuthModify(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthModify::UserAccessAuthModify(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthModify::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    CommandClass *command =
        userAccessCommand(*this, "DATA_ID_GET_USER_ACCESS_RIGHTS_INFO", "GET_USER_PERMISSION_INFO");
    if (!command)
        return false;
    // The data text "2" asks for row 2; "-1" would go out as -1.
    command->argument1 = eventRow(event);
    const bool fetched = userAccessExchange(*this, "DATA_ID_GET_USER_ACCESS_RIGHTS_INFO",
                                            "GET_USER_PERMISSION_INFO", QStringLiteral("999"));
    // The screen never shows a stored password; keep none in the table.
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_PASSWORD")] = QString();
    // The password is blanked before this test, so a failed fetch leaves none behind either. On
    // failure the list is not fetched again.
    return fetched && showChangedList(*this);
}
