/*
 * Refreshes the agent list with one short connection to this computer's agent: connect, ask,
 * disconnect, redraw. The reply goes into the display entry, from which the list command is taken,
 * and the main view is then told to show and reflect it. Failures bring up no popup here, as the
 * action is repeated at every refresh; they show as an empty list instead. Numbered log marks
 * enclose the connect and the disconnect.
 */
#include "agentlist/AgentListUpdateDspAction.h"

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

AgentListUpdateDspAction::AgentListUpdateDspAction(QObject *parent) : AbstractActionObject(parent)
{
}

AgentListUpdateDspAction::AgentListUpdateDspAction(QLatin1String name,
                                                   InterfaceAppController *controller,
                                                   DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool AgentListUpdateDspAction::execActionEvent(AbstractAppEvent *)
{
    // Replaces the one second set by AgentListDspAction, and is done first so that the next
    // refresh is set even if this run ends early.
    AgentSearchLink::setRefreshInterval(this, 5);
    handleLog(QStringLiteral("1"));
    // The connect's result is not looked at; what happens to the list depends on the send's result
    // and its reply.
    AgentSearchLink::connect(searchAdapter());
    handleLog(QStringLiteral("2"));

    DataClass *list = entry(QStringLiteral("DATA_ID_AGENT_LIST_DISP"));
    if (!list)
        return false;
    CommandClass *command = commandOf(list, "GET_AGENT_LIST");
    if (command)
        command->destination = QStringLiteral("RemoteAgentController");

    QList<QVariant> reply;
    const int sent = AgentSearchLink::send(searchAdapter(), *list, reply);
    // There are three outcomes: a reply record is written into the entry, a failed send empties
    // the list, and a busy adapter or a successful send without a reply leaves the old rows alone.
    if (!reply.isEmpty()) {
        reply.first().value<ExternalCommunicationDataClass>().convertToDataClass(list);
    } else if (sent != 0 && sent != RETURN_ERR_COMMU_BUSY && command) {
        // No agent to ask: the list is empty. A request refused because
        // another one is under way keeps the list it had.
        command->listMap[QStringLiteral("ITEM_AGENT_INFO_LIST")] = QList<QVariant>();
    }

    handleLog(QStringLiteral("3"));
    // The link is closed after each run, so the next refresh starts with a fresh connect.
    if (searchAdapter())
        searchAdapter()->disconnectFromServer();
    handleLog(QStringLiteral("4"));
    newLine();

    // The change names the screen first and the reflect follows for the same screen, so the order
    // of the two matters.
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, QStringLiteral("SCREEN_ID_AGENT_LIST"));
    sendEntryToMainView(AppEventNames::CMD_ID_REFLECT, QStringLiteral("SCREEN_ID_AGENT_LIST"));
    return true;
}
