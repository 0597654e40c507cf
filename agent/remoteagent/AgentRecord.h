/*
 * Holds what one agent tells others about itself: plain getters and setters over its fields, with
 * the UPS records only appended, so that they keep the order in which they were built or read.
 */
#pragma once

#include "AgentUPSRecord.h"

#include <QList>
#include <QMetaType>
#include <QString>

// AgentRecordConverter writes these numbers into the record text, so changing one changes what
// other agents read.
enum AgentType : qint32
{
    AGENT_TYPE_MASTER = 0,
    AGENT_TYPE_SLAVE = 1,
};

// One agent on the network: where consoles reach it and its UPSes. A plain
// value, copied freely between threads.
class AgentRecord
{
public:
    QString getAgentName() const { return m_agentName; }
    void setAgentName(const QString &name) { m_agentName = name; }
    AgentType getAgentType() const { return m_agentType; }
    void setAgentType(const AgentType &type) { m_agentType = type; }
    QString getServerHost() const { return m_serverHost; }
    void setServerHost(const QString &host) { m_serverHost = host; }
    // The port is kept as text and travels as a quoted string, unlike the type.
    QString getServerPort() const { return m_serverPort; }
    void setServerPort(const QString &port) { m_serverPort = port; }
    void appendUPSRecord(const AgentUPSRecord &record) { m_upsRecords.append(record); }
    const QList<AgentUPSRecord> &getUPSRecordList() const { return m_upsRecords; }

    bool operator==(const AgentRecord &other) const;

private:
    QString m_agentName;
    AgentType m_agentType = AGENT_TYPE_MASTER;
    QString m_serverHost;
    QString m_serverPort;
    QList<AgentUPSRecord> m_upsRecords;
};

Q_DECLARE_METATYPE(AgentRecord)
Q_DECLARE_METATYPE(QList<AgentRecord> *)
