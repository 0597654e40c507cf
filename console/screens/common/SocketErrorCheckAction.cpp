#include "common/SocketErrorCheckAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"

#include <QMap>

SocketErrorCheckAction::SocketErrorCheckAction(QObject *parent) : AbstractActionObject(parent) {}

SocketErrorCheckAction::SocketErrorCheckAction(QLatin1String name,
                                               InterfaceAppController *controller,
                                               DataClassController *, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
}

SocketErrorCheckAction::Reaction SocketErrorCheckAction::reactionTo(int code)
{
    static const QMap<int, Reaction> table{
        {-1, {true, QStringLiteral("24")}},  // no reply record
        {-2, {true, QStringLiteral("21")}},  // the logon has ended at the agent
        {-3, {false, QStringLiteral("23")}}, // the agent could not convert the reply
        {-4, {true, QStringLiteral("31")}},  // the agent is shutting down
        {-5, {false, QStringLiteral("26")}}, // another console is logged on
        {-6, {true, QStringLiteral("10")}},  // wrong login ID or password
        {-7, {false, QStringLiteral("27")}},
    };
    return table.value(code, Reaction{true, QStringLiteral("24")});
}

bool SocketErrorCheckAction::execActionEvent(AbstractAppEvent *event)
{
    // A payload without a reply record reads as a new, empty record: -1.
    const QVariant payload = event && event->appData() ? event->appData()->getData() : QVariant();
    const int code = payload.value<ExternalCommunicationDataClass>().getCommuError();
    if (code == 0)
        return true;
    const Reaction reaction = reactionTo(code);
    // The message is shown over the agent list, so the change comes first.
    if (reaction.backToAgentList)
        backAgentListScreen();
    if (!reaction.messageId.isEmpty())
        showErrDialog(reaction.messageId);
    return false;
}

void SocketErrorCheckAction::backAgentListScreen()
{
    if (agentAdapter())
        agentAdapter()->disconnectFromServer();
    sendEntryToMainView(AppEventNames::CMD_ID_CHANGE, QStringLiteral("SCREEN_ID_AGENT_LIST"));
}
