/*
 * Gives the agent list actions their shared access to the local agent-search server and to the
 * refresh setting. Callers connect first and then send one record at a time through the same
 * adapter, which they own and close themselves. Nothing is kept here between calls.
 */
#include "agentlist/AgentSearchLink.h"

#include "AbstractActionObject.h"
#include "ClientResultCodes.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

namespace AgentSearchLink {

int connect(ExternalCommClientAdpter *adapter)
{
    if (!adapter)
        return 3;
    // An empty address is this computer: the local socket.
    return adapter->connectToServer(
        QString(), 0, QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH"), 600000);
}

int send(ExternalCommClientAdpter *adapter, const DataClass &record, QList<QVariant> &reply)
{
    if (!adapter)
        return RETURN_ERR_COMMU_SEND_FAILED;
    // Done on every send, before the record is wrapped in a QVariant, so callers need not register
    // the types themselves.
    registerRecordMetaTypes();
    return adapter->dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(record))},
                                   reply);
}

void setRefreshInterval(const AbstractActionObject *action, int seconds)
{
    // Each step of the lookup may yield a null pointer: no action, no table, no entry or no
    // command. The interval then stays as it was, and the caller is not told.
    DataClassController *table = action ? action->dataClasses() : nullptr;
    const DataClass *info =
        table ? table->dataClassMap.value(QStringLiteral("DATA_ID_GET_COM_INFO")) : nullptr;
    CommandClass *command =
        info ? info->commandMap.value(QStringLiteral("GET_UPDATEDATA_INTERVAL")) : nullptr;
    if (command)
        command->itemMap[QStringLiteral("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET")] = seconds;
}

} // namespace AgentSearchLink
