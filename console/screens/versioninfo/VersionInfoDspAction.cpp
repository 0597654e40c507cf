/*
 * Answers a run event by telling the main view to change to the version page. Nothing is fetched
 * from the agent, so a broken connection doesn't keep the page from showing.
 */
#include "versioninfo/VersionInfoDspAction.h"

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

VersionInfoDspAction::VersionInfoDspAction(QObject *parent) : AbstractActionObject(parent) {}

VersionInfoDspAction::VersionInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

bool VersionInfoDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    // The screen id also serves as the table id: if the action has no table or the table has no
    // such entry, the command goes out with an invalid payload.
    return sendEntryToMainView(AppEventNames::CMD_ID_CHANGE,
                               QStringLiteral("SCREEN_ID_VERSION_INFO"));
}
