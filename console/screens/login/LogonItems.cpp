/*
 * Overwrites the logon's sensitive values in the shared data table, at fixed entry, command and
 * item names, for the login and logoff actions.
 */
#include "login/LogonItems.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"

#include <QStringList>

namespace {

// Does nothing if the table, the entry, the command or the item is missing. The contains() test
// matters because operator[] on the map would otherwise add the item.
void setItem(DataClassController *dataClasses, const char *entryId, const char *commandName,
             const char *item, const QVariant &value)
{
    const DataClass *entry = dataClasses ? dataClasses->dataClassMap.value(entryId) : nullptr;
    CommandClass *command = entry ? entry->commandMap.value(commandName) : nullptr;
    if (command && command->itemMap.contains(item))
        command->itemMap[item] = value;
}

} // namespace

namespace LogonItems {

// Two places hold a secret: the local agent list has the password as typed, the login command its
// digest. Clearing twice does no harm.
void clearSecrets(DataClassController *dataClasses)
{
    setItem(dataClasses, "DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA",
            "ITEM_LOGIN_INPUT_PASS", QString());
    setItem(dataClasses, "DATA_ID_LOGIN", "LOGIN_AGENT", "ITEM_LOGIN_PASS", QString());
}

void clearRights(DataClassController *dataClasses)
{
    // The least an account may have: read-only, no screen, not the administrator.
    const char *entry = "DATA_ID_USER_ACCESS_AUTH_UI";
    const char *command = "GET_USER_PERMISSION_UI_INFO";
    setItem(dataClasses, entry, command, "ITEM_USER_ACCESS_AUTH", QVariant(1));
    setItem(dataClasses, entry, command, "ITEM_USER_ACCESS_SCREEN", QVariant(QStringList()));
    setItem(dataClasses, entry, command, "ITEM_USER_ACCESS_ACCOUNT_TYPE", QVariant(1));
}

} // namespace LogonItems
