/*
 * Broadcasts a fixed text by UDP to tell the other agents who the browse master is; the datagram
 * carries no address, so the socket's own sending address matters.
 */
#include "AgentUDPClient.h"

#include "RemoteAgentLogger.h"

#include <QUdpSocket>

// AgentUDPServer compares the whole received text with this constant, so a change here cuts off
// agents that have the old one.
const QByteArray AgentUDPClient::NOTIFICATION = QByteArrayLiteral("(NotifyBrowseMaster)");

AgentUDPClient::AgentUDPClient(const QHostAddress &broadcast, quint16 port,
                               const QHostAddress &source, QObject *parent)
    : QObject(parent), m_broadcast(broadcast), m_port(port), m_source(source)
{
}

RemoteAgentError AgentUDPClient::notifyBrowseMaster()
{
    RemoteAgentLogger::write(QStringLiteral("UDPClient Notify browse master."));
    QUdpSocket socket;
    // Receivers take the sender's address as the browse master's.
    if (!m_source.isNull())
        socket.bind(m_source, 0);
    socket.writeDatagram(NOTIFICATION, m_broadcast, m_port);
    socket.close();
    return REMOTE_AGENT_OK;
}
