/*
 * Listens for agents over TCP and gives each accepted socket its own thread. invoke() loads the
 * TLS configuration and opens the listener, whose ConnectedDescriptor signal leads to
 * processConnection(); that creates, records and starts a TCPServerConnection, whose finished
 * signal leads to deleteConnection(). m_connections owns the threads and has no lock, so it must
 * be touched only in this object's thread. stop() ends just the listening; running connections go
 * on until they finish or the destructor asks them to stop.
 */
#include "AgentTCPServer.h"

#include "AgentTlsSetup.h"
#include "CustomedTCPServer.h"
#include "RemoteAgentLogger.h"
#include "RemoteAgentParams.h"
#include "TCPServerConnection.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QTimer>

#include <unistd.h>

AgentTCPServer::AgentTCPServer(AgentRecordSet *agentList, SelfAgentRecordBuilder *builder,
                               QObject *parent, int maxConnections, const QHostAddress &address)
    : QObject(parent), m_agentList(agentList), m_builder(builder), m_maxConnections(maxConnections),
      m_address(address)
{
    // finished carries this pointer through a queued connection, which needs the type known to
    // Qt's meta-object system.
    qRegisterMetaType<TCPServerConnection *>("TCPServerConnection*");
}

AgentTCPServer::~AgentTCPServer()
{
    stop();
    // All threads are asked first and then share one deadline, so the whole wait stays within
    // about STOP_WAIT_MS however many there are.
    for (TCPServerConnection *connection : qAsConst(m_connections))
        connection->requestStop();
    QDeadlineTimer deadline(STOP_WAIT_MS);
    for (TCPServerConnection *connection : qAsConst(m_connections)) {
        if (connection->wait(deadline)) {
            delete connection;
        } else {
            // Deleting a running thread would abort the process; leave it.
            qCritical() << "TCPServer connection thread did not end in time.";
        }
    }
}

RemoteAgentError AgentTCPServer::invoke()
{
    if (m_listener) {
        RemoteAgentLogger::write(QStringLiteral("TCPServer is already started."));
        return REMOTE_AGENT_SERVER_STARTED;
    }
    QString error;
    if (!agentSslConfiguration(RemoteAgentParams::getInstance(), &m_configuration, &error)) {
        // The agent's own log says so once, at start (RemoteAgent).
        RemoteAgentLogger::write(QStringLiteral("TCPServer TLS identity error : %1").arg(error));
        return REMOTE_AGENT_LISTEN_FAILED;
    }
    m_listener = new CustomedTCPServer(this);
    connect(m_listener, &CustomedTCPServer::ConnectedDescriptor, this,
            &AgentTCPServer::processConnection);
    const quint16 port = RemoteAgentParams::getInstance().getTCPPort();
    if (!m_listener->listen(m_address, port)) {
        RemoteAgentLogger::write(QStringLiteral("TCPServer failed to listen error."));
        return REMOTE_AGENT_LISTEN_FAILED;
    }
    RemoteAgentLogger::write(QStringLiteral("TCP Server Started. port=%1").arg(port));
    return REMOTE_AGENT_OK;
}

bool AgentTCPServer::stop()
{
    if (m_listener) {
        m_listener->close();
        // deleteLater() lets a listener that is still inside its own signal return first; the null
        // pointer lets invoke() start a new one.
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    return false;
}

void AgentTCPServer::processConnection(qintptr descriptor)
{
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection pending."));
    // Threads that have finished but are not yet deleted still count. No object owns the new
    // descriptor at this point, so it has to be closed by hand or it would leak.
    if (m_connections.size() >= m_maxConnections) {
        RemoteAgentLogger::write(
            QStringLiteral("TCPServer too many connections, closing the new one."));
        ::close(int(descriptor));
        return;
    }
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection object creating."));
    auto *connection =
        new TCPServerConnection(descriptor, *m_agentList, *m_builder, m_configuration);
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection object appending."));
    m_connections.append(connection);
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection object registers signal-slot."));
    // Recorded and connected before start(), so even a connection that ends at once is found and
    // deleted. Queuing moves the deletion out of the connection's thread into this object's.
    connect(connection, &TCPServerConnection::finished, this, &AgentTCPServer::deleteConnection,
            Qt::QueuedConnection);
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection object starting."));
    // Several may serve at once: each is named after its socket.
    connection->setObjectName(QStringLiteral("AgentPeer %1").arg(descriptor));
    connection->start(QThread::InheritPriority);
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection object ready."));
}

void AgentTCPServer::deleteConnection(TCPServerConnection *connection)
{
    RemoteAgentLogger::write(QStringLiteral("TCPServer wait closing connection."));
    // Only the pointer value is compared, so a late call for a connection already deleted ends
    // here without touching it.
    if (!m_connections.contains(connection))
        return;
    // Tries again after 1 ms until the thread has ended; the timer is bound to this object, so no
    // retry outlives it.
    if (connection->isRunning()) {
        // finished is emitted just before run() returns.
        QTimer::singleShot(1, this, [this, connection] { deleteConnection(connection); });
        RemoteAgentLogger::write(QStringLiteral("TCPServer delete connection recall"));
        return;
    }
    m_connections.removeOne(connection);
    delete connection;
    RemoteAgentLogger::write(QStringLiteral("TCPServer connection deleted."));
}
