#pragma once

#include "AgentRecord.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>

class SelfAgentRecordBuilder;

// The agents this agent knows, one record per server host, ordered by host.
// Used from the main thread and from the request server's connection
// threads; every operation holds the set's lock, but never while the own
// record is built, since that needs the bus.
class AgentRecordSet : public QObject
{
    Q_OBJECT
public:
    explicit AgentRecordSet(SelfAgentRecordBuilder *builder, QObject *parent = nullptr);

    void registerAgent(AgentRecord record);
    QList<AgentRecord> getList() const;
    // Keeps the records stored since the last expiry, plus the own record.
    void expire();
    void updateAgentList(QList<AgentRecord> agentList);
    // Only the own record remains.
    void clear();
    void updateSelfAgent();

private:
    // The caller holds m_lock.
    void registerAgentNoLock(AgentRecord record);

    QMap<QString, AgentRecord> m_records;
    QStringList m_freshHosts;
    mutable QMutex m_lock;
    SelfAgentRecordBuilder *m_builder;
};
