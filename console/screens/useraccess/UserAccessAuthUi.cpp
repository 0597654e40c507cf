/*
 * Asks the agent for an account's rights and sends them to the view. The rights live in the shared
 * table, so they are set to the most restricted values before the request and again after a
 * failure. Only a successful exchange sends the entry on.
 */
#include "useraccess/UserAccessAuthUi.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthUi::UserAccessAuthUi(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthUi::UserAccessAuthUi(QLatin1String name, InterfaceAppController *controller,
                                   DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthUi::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    CommandClass *command =
        userAccessCommand(*this, "DATA_ID_USER_ACCESS_AUTH_UI", "GET_USER_PERMISSION_UI_INFO");
    if (!command)
        return false;
    // The text goes out as it came, not turned into a row number as UserAccessAuthModify does.
    command->argument1 = eventDataText(event);
    // Until the agent has answered the account may use nothing but reading.
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_AUTH")] = 1;
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_SCREEN")] = QStringList();
    command->itemMap[QStringLiteral("ITEM_USER_ACCESS_ACCOUNT_TYPE")] = 1;
    // Drops the result of an earlier exchange, so it can't be taken for the new answer.
    command->result = QVariant();
    const bool fetched = userAccessExchange(*this, "DATA_ID_USER_ACCESS_AUTH_UI",
                                            "GET_USER_PERMISSION_UI_INFO", QStringLiteral("999"));
    // A refused reply has already been taken into the record, so the values set before the
    // exchange may be gone and are written again.
    if (!fetched) {
        command->itemMap[QStringLiteral("ITEM_USER_ACCESS_AUTH")] = 1;
        command->itemMap[QStringLiteral("ITEM_USER_ACCESS_SCREEN")] = QStringList();
        command->itemMap[QStringLiteral("ITEM_USER_ACCESS_ACCOUNT_TYPE")] = 1;
        command->result = QVariant();
        return false;
    }
    return sendEntryToView(*this, "CMD_ID_ITEM", USER_ACCESS_SCREEN);
}
