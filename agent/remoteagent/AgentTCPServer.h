#pragma once

#include "RemoteAgentError.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslConfiguration>

class AgentRecordSet;
class CustomedTCPServer;
class SelfAgentRecordBuilder;
class TCPServerConnection;

// Listens for agent requests on TCP_PORT and serves each accepted connection
// in a thread of its own (TCPServerConnection). At most maxConnections are
// served at once; further ones are closed at once. The destructor waits (up
// to STOP_WAIT_MS) for the connection threads, which use the agent list and
// the record builder, so both must outlive this object.
class AgentTCPServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_CONNECTIONS = 32;
    static constexpr int STOP_WAIT_MS = 5000;

    AgentTCPServer(AgentRecordSet *agentList, SelfAgentRecordBuilder *builder,
                   QObject *parent = nullptr, int maxConnections = MAX_CONNECTIONS,
                   const QHostAddress &address = QHostAddress::Any);
    ~AgentTCPServer() override;

    int connectionCount() const { return m_connections.size(); }

public slots:
    // 0 listening, -770 the identity could not be loaded or listening
    // failed, -772 already started (also after a failed listen, until stop()).
    RemoteAgentError invoke();
    // Stops listening; connections already accepted finish their request.
    bool stop();

private slots:
    void processConnection(qintptr descriptor);
    void deleteConnection(TCPServerConnection *connection);

private:
    CustomedTCPServer *m_listener = nullptr;
    QList<TCPServerConnection *> m_connections;
    AgentRecordSet *m_agentList;
    SelfAgentRecordBuilder *m_builder;
    int m_maxConnections;
    QHostAddress m_address;
    QSslConfiguration m_configuration;
};
