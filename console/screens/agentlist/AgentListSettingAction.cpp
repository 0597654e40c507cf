/*
 * Searches for an agent at a typed address through this computer's own agent. The address comes
 * from the page's local data, goes out in the search entry's command, and the answer is written
 * back into that same entry. A hit sets the flag that makes the login dialog visible, and a miss
 * shows a popup; both end by redrawing the agent list. The method returns false when the exchange
 * itself did not complete, and true once an accepted reply has been handled, even if it found no
 * agent.
 */
#include "agentlist/AgentListSettingAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DiagnosticPause.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "agentlist/AgentSearchLink.h"
#include "common/ConnectFailureReason.h"

#include <QCoreApplication>

AgentListSettingAction::AgentListSettingAction(QObject *parent) : AbstractActionObject(parent) {}

AgentListSettingAction::AgentListSettingAction(QLatin1String name,
                                               InterfaceAppController *controller,
                                               DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool AgentListSettingAction::execActionEvent(AbstractAppEvent *)
{
    // The search runs in this computer's agent: when that cannot be reached,
    // there never was a connection to be cut.
    const int connected = AgentSearchLink::connect(searchAdapter());
    // Zero means connected. Any other result becomes popup "32" with two arguments: the name of
    // this computer and the text for the result code.
    if (connected != 0) {
        showErrDialog(QStringLiteral("32"),
                      {QCoreApplication::translate("LoginAction", "このコンピューター"),
                       connectFailureReason(connected)});
        if (searchAdapter())
            searchAdapter()->disconnectFromServer();
        return false;
    }
    CommandClass *local =
        commandOf(entry(QStringLiteral("DATA_LOCAL_ID_AGENT_LIST")), "AGENT_LIST_LOCALDATA");
    // Without the page's local data the address stays empty and the search is still sent.
    const QString address =
        local ? local->itemMap.value(QStringLiteral("ITEM_SEARCH_AGENT_IPADDRESS")).toString()
              : QString();

    DataClass *search = entry(QStringLiteral("DATA_ID_AGENT_LIST_SEARCH"));
    if (!search)
        return false;
    CommandClass *command = commandOf(search, "SEARCH_AGENT");
    if (command) {
        // The agent parses the address; the request carries it as typed.
        command->argument1 = address;
        command->destination = QStringLiteral("RemoteAgentController");
    }

    QList<QVariant> reply;
    const int sent = AgentSearchLink::send(searchAdapter(), *search, reply);
    // A busy adapter means another request is under way, so this one ends without a popup; other
    // send failures show "22".
    if (sent == RETURN_ERR_COMMU_BUSY)
        return false;
    if (sent != 0) {
        showErrDialog(QStringLiteral("22"));
        return false;
    }
    if (reply.isEmpty())
        return false;
    // The check judges the first reply record before it is used. It returns true only for
    // communication code 0; for other codes it has already dealt with telling the user, so no
    // second popup is shown here.
    AbstractAppData payload(reply.first());
    if (!AppEventTransmit::sendEventToController(AppEventNames::ACT_SOCKETERROR_CHECK,
                                                 AppEventNames::EVT_ID_RUN, &payload, name(),
                                                 controller()))
        return false;

    // This has to come before the result is tested, since it brings the agent's answer into the
    // entry.
    reply.first().value<ExternalCommunicationDataClass>().convertToDataClass(search);
    // A missing SEARCH_AGENT command counts as a failed search: there is no result to read, so
    // popup "30" appears as it does for a non-zero result.
    if (!command || command->result.toInt() != 0)
        showErrDialog(QStringLiteral("30"));
    else if (local)
        local->itemMap[QStringLiteral("ITEM_LOGIN_SCREEN_VISIBLE")] = true;
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, QStringLiteral("SCREEN_ID_AGENT_LIST"));
    return true;
}
