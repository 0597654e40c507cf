/*
 * Sends the logout entry to the agent and, depending on how the exchange ends, either stops there
 * or returns the console to the agent list. A failed send and a reply that passes the socket error
 * check both disconnect and go on to the common ending. That ending resets the rights and raises
 * the socket action with the agent list as target. A busy adapter, an empty reply or a failed
 * check returns false before it, with the rights untouched.
 */
#include "login/LogoffAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"
#include "login/LogonItems.h"

LogoffAction::LogoffAction(QObject *parent) : AbstractActionObject(parent) {}

LogoffAction::LogoffAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool LogoffAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    sendToMainView(AppEventNames::CMD_ID_SCREEN_TRANSLATE, QVariant());
    // Done before the exchange, so the password and its digest are gone even when the logoff then
    // stops early.
    LogonItems::clearSecrets(dataClasses());

    DataClass *logout = entry(QStringLiteral("DATA_ID_LOGOUT"));
    if (!logout)
        return false;
    if (CommandClass *command = logout->commandMap.value(QStringLiteral("LOGOUT_AGENT")))
        command->destination = QStringLiteral("UIServerController");

    registerRecordMetaTypes();
    QList<QVariant> reply;
    const int sent =
        dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(*logout))}, reply);
    if (sent == RETURN_ERR_COMMU_BUSY) {
        // Refused because another request is under way: the connection and
        // the agent's logon are still open, so the console stays logged on.
        return false;
    } else if (sent != 0) {
        // The agent could not be told, but the user still leaves: after the message and the
        // disconnect, control falls through to the common ending below.
        showErrDialog(QStringLiteral("22"));
        if (agentAdapter())
            agentAdapter()->disconnectFromServer();
    } else if (reply.isEmpty()) {
        return false;
    } else {
        // The reply goes through the error check first; the connection is closed here only if that
        // action returns true.
        AbstractAppData payload(reply.first());
        if (!AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                     AppEventNames::EVT_ID_RUN, &payload, name(),
                                                     controller()))
            return false;
        if (agentAdapter())
            agentAdapter()->disconnectFromServer();
    }

    // Reached only once the logon is given up; the early returns above keep the rights for a
    // console that stays where it is.
    LogonItems::clearRights(dataClasses());
    EventData screen;
    screen.target = QStringLiteral("SCREEN_ID_AGENT_LIST");
    AbstractAppData payload(ConvertUtils().convToVariant(screen));
    return AppEventTransmit::sendEventToController(
        AppEventNames::ACT_SOCKET, AppEventNames::EVT_ID_RUN, &payload, name(), controller());
}
