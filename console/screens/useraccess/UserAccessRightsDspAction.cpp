/*
 * Fetches the account list and then switches to the user access screen. Other actions reach it by
 * its name: showChangedList() runs it to refresh the list after a change.
 */
#include "useraccess/UserAccessRightsDspAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "sendcommand/EntryToView.h"
#include "useraccess/UserAccessSteps.h"

UserAccessRightsDspAction::UserAccessRightsDspAction(QObject *parent) : AbstractActionObject(parent)
{
}

UserAccessRightsDspAction::UserAccessRightsDspAction(QLatin1String name,
                                                     InterfaceAppController *controller,
                                                     DataClassController *dataClasses,
                                                     QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    // Both adapters start as null; until a later initParam() supplies the agent adapter,
    // dataToUIServer() answers RETURN_ERR_COMMU_SEND_FAILED.
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessRightsDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    // A negative agent result raises a popup and ends here, so the change command isn't sent.
    if (!userAccessExchange(*this, "DATA_ID_GET_USER_ACCESS_RIGHTS_LIST",
                            "GET_USER_PERMISSION_LIST", QStringLiteral("999")))
        return false;
    return sendEntryToView(*this, "CMD_ID_CHANGE", USER_ACCESS_SCREEN);
}
