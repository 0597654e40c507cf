#pragma once

#include "AgentRecord.h"

// The reply texts of the console's agent list and agent search, and the
// readers of the two bus replies the own record is built from.
class RemoteAgentRecordUIConverter
{
public:
    // {"name",type,"host",port,{"model",state,battery,"port",comm}...},
    // with "{0}" in front when withResult is set.
    QString toString(const AgentRecord &record, bool withResult) const;
    QString toString(const QList<AgentRecord> &records) const;
    // {"name",type,"host",port}
    QString toSearchedString(const AgentRecord &record) const;

    // RES_GET_HOSTADDRESS_INFO{result}{"host",port}; false on another shape
    // or a negative result, then nothing is written.
    bool getServerInfo(const QString &reply, QString *host, QString *port) const;
    // RES_GET_UPS_INFO_FOR_REMOTE_AGENT{result} and one group per UPS.
    bool getUPSList(const QString &reply, QList<AgentUPSRecord> *list) const;
};
