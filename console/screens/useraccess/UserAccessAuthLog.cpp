/*
 * Sends the log record to the agent and, once the exchange has come through, has the user access
 * screen shown. The fetched lines stay in the shared table, where UserAccessLogModel reads them on
 * its next updateData().
 */
#include "useraccess/UserAccessAuthLog.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "sendcommand/EntryToView.h"
#include "useraccess/UserAccessSteps.h"

UserAccessAuthLog::UserAccessAuthLog(QObject *parent) : AbstractActionObject(parent) {}

UserAccessAuthLog::UserAccessAuthLog(QLatin1String name, InterfaceAppController *controller,
                                     DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool UserAccessAuthLog::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    // With the empty popup text a negative agent result isn't read, so only a failed exchange
    // stops here.
    if (!userAccessExchange(*this, "DATA_ID_GET_USER_ACCESS_RIGHTS_LOG", "GET_USER_PERMISSION_LOG",
                            QString()))
        return false;
    return sendEntryToView(*this, "CMD_ID_CHANGE", USER_ACCESS_SCREEN);
}
