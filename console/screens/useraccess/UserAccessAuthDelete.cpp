/*
 * Deletes one account and refreshes the list afterwards. The row from the event is stored in the
 * delete command, the command is exchanged, and only on success do the new list and the toast
 * follow.
 */
#include "useraccess/UserAccessAuthDelete.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "sendcommand/EntryToView.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthDelete::UserAccessAuthDelete(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthDelete::UserAccessAuthDelete(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthDelete::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    CommandClass *command = userAccessCommand(*this, "DATA_ID_DELETE_USER_ACCESS_RIGHTS",
                                              "DELETE_USER_PERMISSION_INFO");
    if (!command)
        return false;
    // Must precede the exchange, which finds the same command by its names; a row left from an
    // earlier deletion would otherwise be sent.
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_DELETE")] = eventRow(event);
    // On failure the list is not fetched again and no toast appears; "999" is the code handed over
    // for that case.
    if (!userAccessExchange(*this, "DATA_ID_DELETE_USER_ACCESS_RIGHTS",
                            "DELETE_USER_PERMISSION_INFO", QStringLiteral("999")))
        return false;
    showChangedList(*this);
    // "Deleted" only once the agent has deleted it.
    displayToast(QStringLiteral("2"));
    return true;
}
