#pragma once

#include "AgentRecord.h"
#include "RemoteAgentError.h"

#include <QObject>

#include <atomic>
#include <functional>

class SelfAgentRecordBuilder;

// Sends one agent request per call to the agent at host, port TCP_PORT, over
// its own TLS connection, and reads the reply until the server closes the
// connection (at most MAX_REPLY_SIZE bytes, within TIMEOUT_RECEIVE).
// Results: 0, -1 no connection or no TLS handshake (an untrusted server, or
// this agent refused), -513 closed without a reply, -514 no reply in time,
// -1025 an unexpected reply, -1537 disabled.
class AgentTCPClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_REPLY_SIZE = 1024 * 1024;

    explicit AgentTCPClient(SelfAgentRecordBuilder *builder, QObject *parent = nullptr);
    ~AgentTCPClient() override;

signals:
    void finishedRegisterSelfAgent(QString host, int errorCode);
    void finishedFetchAgentList(QString host, int result);

public slots:
    RemoteAgentError registerAgent(QString host, AgentRecord agent);
    // *agentList becomes what the reply holds, also when it reads only in part.
    RemoteAgentError fetchAgentList(QString host, QList<AgentRecord> *agentList);
    RemoteAgentError searchRemoteAgent(QString host, AgentRecord *agent);
    RemoteAgentError registerSelfAgent(QString host);
    void setEnabled(bool enabled) { m_enabled.store(enabled); }
    bool isEnabled() const { return m_enabled.load(); }

public:
    // The log texts of one kind of request.
    struct Lines;

private:
    // One request and its reply; judge tells whether the reply is the expected one.
    RemoteAgentError exchange(const Lines &lines, const QString &host, const QByteArray &request,
                              const std::function<bool(const QByteArray &)> &judge);

    SelfAgentRecordBuilder *m_builder;
    std::atomic<bool> m_enabled{true};
};
