/*
 * Puts the agent list on the main view. It sets the refresh interval before asking for the screen
 * change, and the result of that request is the action's own result.
 */
#include "agentlist/AgentListDspAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DiagnosticPause.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "agentlist/AgentSearchLink.h"

AgentListDspAction::AgentListDspAction(QObject *parent) : AbstractActionObject(parent) {}

AgentListDspAction::AgentListDspAction(QLatin1String name, InterfaceAppController *controller,
                                       DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool AgentListDspAction::execActionEvent(AbstractAppEvent *)
{
    // AgentListUpdateDspAction writes 5 into the same item when it runs, so this short interval
    // holds until the list is first read.
    AgentSearchLink::setRefreshInterval(this, 1);
    return sendEntryToMainView(AppEventNames::CMD_ID_CHANGE,
                               QStringLiteral("SCREEN_ID_AGENT_LIST"));
}
