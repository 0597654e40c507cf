/*
 * Keeps the known agents in a map by server host and forgets those not stored again between two
 * expiries. Every store goes through registerAgentNoLock, which also notes the host as fresh;
 * expire() keeps just the fresh hosts and then clears that note. One non-recursive mutex guards
 * both containers, so code that holds it must not call a public method that locks.
 */
#include "AgentRecordSet.h"

#include "RemoteAgentLogger.h"
#include "SelfAgentRecordBuilder.h"

#include <QMutexLocker>

AgentRecordSet::AgentRecordSet(SelfAgentRecordBuilder *builder, QObject *parent)
    : QObject(parent), m_builder(builder)
{
}

void AgentRecordSet::registerAgentNoLock(AgentRecord record)
{
    RemoteAgentLogger::write(QStringLiteral("AgentRecordSet register agent : %1@%2")
                                 .arg(record.getAgentName(), record.getServerHost()));
    const QString host = record.getServerHost();
    // A record with the same host replaces the older one. The host may stand in m_freshHosts
    // several times; expire() evens that out by inserting into a map.
    m_records.insert(host, record);
    m_freshHosts.append(host);
}

void AgentRecordSet::registerAgent(AgentRecord record)
{
    QMutexLocker lock(&m_lock);
    registerAgentNoLock(record);
}

QList<AgentRecord> AgentRecordSet::getList() const
{
    RemoteAgentLogger::write(QStringLiteral("AgentRecordSet get list"));
    QMutexLocker lock(&m_lock);
    return m_records.values();
}

void AgentRecordSet::expire()
{
    const AgentRecord self = m_builder->createAgentRecord();
    QMutexLocker lock(&m_lock);
    RemoteAgentLogger::write(QStringLiteral("AgentRecordSet expire"));
    QMap<QString, AgentRecord> kept;
    for (const QString &host : qAsConst(m_freshHosts)) {
        const AgentRecord record = m_records.value(host);
        RemoteAgentLogger::write(
            QStringLiteral("AgentRecordSet agent : %1@%2").arg(record.getAgentName(), host));
        kept.insert(host, record);
    }
    // If B registers and expire() runs, B is kept but no longer fresh, so without another
    // registration the next expire() drops it. The own record is stored after this clearing and so
    // starts out fresh.
    m_freshHosts.clear();
    m_records = kept;
    registerAgentNoLock(self);
}

// The own record is not added here; it remains only if agentList holds it.
void AgentRecordSet::updateAgentList(QList<AgentRecord> agentList)
{
    QMutexLocker lock(&m_lock);
    m_records.clear();
    m_freshHosts.clear();
    for (const AgentRecord &record : qAsConst(agentList)) {
        RemoteAgentLogger::write(QStringLiteral("AgentRecordSet Update Agent : %1@%2")
                                     .arg(record.getAgentName(), record.getServerHost()));
        registerAgentNoLock(record);
    }
}

void AgentRecordSet::clear()
{
    const AgentRecord self = m_builder->createAgentRecord();
    QMutexLocker lock(&m_lock);
    m_records.clear();
    m_freshHosts.clear();
    registerAgentNoLock(self);
}

void AgentRecordSet::updateSelfAgent()
{
    const AgentRecord self = m_builder->createAgentRecord();
    QMutexLocker lock(&m_lock);
    registerAgentNoLock(self);
}
