/*
 * Keeps this agent's own record up to date and shares it between threads. On the builder's thread
 * createAgentRecord asks two components over the bus, stores the result in m_cached and returns
 * it; on another thread it returns the stored copy. m_cacheLock guards m_cached alone, while the
 * last known host and port are touched only where the record is built.
 */
#include "SelfAgentRecordBuilder.h"

#include "AgentName.h"
#include "Connector.h"
#include "RemoteAgentParams.h"
#include "RemoteAgentRecordUIConverter.h"
#include "SharedConstants.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QThread>

// A thread that asks before the first build gets just the name and type set here.
SelfAgentRecordBuilder::SelfAgentRecordBuilder(Connector *connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    m_cached.setAgentName(getAgentName());
    m_cached.setAgentType(AGENT_TYPE_MASTER);
}

QString SelfAgentRecordBuilder::getAgentName() const
{
    return QString::fromUtf8(localAgentName().c_str());
}

AgentRecord SelfAgentRecordBuilder::cachedAgentRecord() const
{
    QMutexLocker lock(&m_cacheLock);
    return m_cached;
}

AgentRecord SelfAgentRecordBuilder::createAgentRecord()
{
    if (QThread::currentThread() != thread())
        return cachedAgentRecord();
    // Built before the lock is taken, so readers do not wait through bus calls and retry pauses.
    AgentRecord record = buildAgentRecord();
    QMutexLocker lock(&m_cacheLock);
    m_cached = record;
    return record;
}

AgentRecord SelfAgentRecordBuilder::buildAgentRecord()
{
    AgentRecord record;
    record.setAgentName(getAgentName());
    record.setAgentType(AGENT_TYPE_MASTER);

    const RemoteAgentParams &params = RemoteAgentParams::getInstance();
    const Address self(ADDR_KEY_REMOTE_AGENT_CTRL);
    RemoteAgentRecordUIConverter converter;
    for (int attempt = 0; attempt < params.getMaxRetryGetServerInfo(); ++attempt) {
        CommunicationData reply;
        QString host;
        QString port;
        if (m_connector &&
            m_connector->call(self, Address(ADDR_KEY_UISERVER_CTRL),
                              CommunicationData(CMD_GET_HOSTADDRESS_INFO), &reply) >= 0 &&
            converter.getServerInfo(QString::fromStdString(reply.getMessage()), &host, &port)) {
            // The last good answer stays in the members, so a later build whose attempts all fail
            // still reports it.
            m_serverHost = host;
            m_serverPort = port;
            break;
        }
        QThread::msleep(ulong(params.getMsIntervalGetServerInfo()));
    }
    // An agent bound to one address is reached there, whatever address the
    // host's interfaces give (agents sharing a host differ only in it).
    const QHostAddress bound = params.getBindAddress();
    record.setServerHost(bound.isNull() ? m_serverHost : bound.toString());
    record.setServerPort(m_serverPort);

    CommunicationData reply;
    QList<AgentUPSRecord> upsList;
    // Asked once without a retry; on failure the new record has no UPS, not the earlier ones.
    if (m_connector &&
        m_connector->call(self, Address(ADDR_KEY_UPS_CTRL),
                          CommunicationData(CMD_GET_UPS_INFO_FOR_REMOTE_AGENT + "()"),
                          &reply) >= 0 &&
        converter.getUPSList(QString::fromStdString(reply.getMessage()), &upsList)) {
        for (const AgentUPSRecord &ups : upsList)
            record.appendUPSRecord(ups);
    }
    return record;
}
