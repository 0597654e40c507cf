/*
 * Leads to the agent list screen: it sets the item "ITEM_LOGIN_SCREEN_VISIBLE" in a local
 * data-class command, then sends the main view a change command. The flag is written first so that
 * it is already in place when the view handles the change.
 */
#include "agentlist/AgentListAgentSelectAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DiagnosticPause.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "agentlist/AgentSearchLink.h"

AgentListAgentSelectAction::AgentListAgentSelectAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

AgentListAgentSelectAction::AgentListAgentSelectAction(QLatin1String name,
                                                       InterfaceAppController *controller,
                                                       DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

// The event is not looked at, so any event, even null, runs the action.
bool AgentListAgentSelectAction::execActionEvent(AbstractAppEvent *)
{
    CommandClass *local =
        commandOf(entry(QStringLiteral("DATA_LOCAL_ID_AGENT_LIST")), "AGENT_LIST_LOCALDATA");
    // Without the local command only the flag is skipped; the screen change is still sent.
    if (local)
        local->itemMap[QStringLiteral("ITEM_LOGIN_SCREEN_VISIBLE")] = true;
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, QStringLiteral("SCREEN_ID_AGENT_LIST"));
    return true;
}
