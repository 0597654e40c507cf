/*
 * Receives broadcast datagrams, compares their text with the client's notification and emits the
 * sender's IPv4 address when it matches. Before the signal, the sender's failure count is checked
 * against the limit; RemoteAgent raises and clears these counts after its registrations and
 * fetches. The socket is made, used and dropped by the slots that run in this object's thread,
 * while the ignore table is guarded by m_ignoreLock because calls from other threads reach it
 * directly.
 */
#include "AgentUDPServer.h"

#include "AgentUDPClient.h"
#include "RemoteAgentLogger.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QUdpSocket>

#include <vector>

namespace {

void log(const QString &text)
{
    RemoteAgentLogger::write(text);
}

} // namespace

AgentUDPServer::AgentUDPServer(quint16 port, int limitRegisterFailed, QObject *parent)
    : QObject(parent), m_port(port), m_limitRegisterFailed(limitRegisterFailed)
{
}

RemoteAgentError AgentUDPServer::invoke()
{
    if (m_socket)
        return REMOTE_AGENT_RECEIVER_STARTED;
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &AgentUDPServer::processReceived);
    // Shared, so that every agent on one host hears the broadcasts.
    if (!m_socket->bind(QHostAddress::Any, m_port,
                        QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        log(QStringLiteral("UDPServer bind error."));
        qWarning().noquote() << QStringLiteral(
                                    "Agent discovery: UDP port %1 could not be bound: %2")
                                    .arg(m_port)
                                    .arg(m_socket->errorString());
        // Not kept: the next invoke tries again instead of staying deaf.
        delete m_socket;
        m_socket = nullptr;
        return REMOTE_AGENT_BIND_FAILED;
    }
    m_listening = true;
    log(QStringLiteral("UDPServer started."));
    return REMOTE_AGENT_OK;
}

void AgentUDPServer::stop()
{
    if (!m_socket)
        return;
    // The flag falls before the socket goes, so that isListening() no longer reports a receiver
    // that is shutting down.
    m_listening = false;
    m_socket->deleteLater();
    // deleteLater() leaves the old socket alive for a while; clearing the pointer at once lets
    // invoke() bind a new one.
    m_socket = nullptr;
}

void AgentUDPServer::processReceived()
{
    // A socket already stopped may still report; only the current one counts.
    if (!m_socket || (sender() && sender() != m_socket))
        return;
    log(QStringLiteral("UDPServer start receiving"));
    // One byte less than the buffer is read, so at least one zero follows the text; a longer
    // datagram is cut there.
    std::vector<char> buffer(BUFFER_SIZE, '\0');
    QHostAddress sender;
    const qint64 read = m_socket->readDatagram(buffer.data(), BUFFER_SIZE - 1, &sender);
    // The text ends after the bytes read, or at a zero byte before that.
    const QByteArray text(buffer.data(), int(qMax<qint64>(0, read)));
    const QByteArray word = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    log(QStringLiteral("UDPServer from : %1").arg(sender.toString()));
    log(QStringLiteral("UDPServer received : %1").arg(QString::fromLatin1(word)));
    if (word != AgentUDPClient::NOTIFICATION) {
        log(QStringLiteral("UDPServer invalid format error"));
        return;
    }

    bool isIPv4 = false;
    const quint32 ipv4 = sender.toIPv4Address(&isIPv4);
    const QString host = QHostAddress(isIPv4 ? ipv4 : 0u).toString();
    qint32 count = 0;
    {
        // The lock ends with this block, before the signal: the mutex is not recursive, and a
        // directly connected slot that changes the table would block on it.
        QMutexLocker lock(&m_ignoreLock);
        count = m_ignore[host];
    }
    // With a limit of 3, counts 0, 1 and 2 still pass and 3 is ignored.
    if (count < m_limitRegisterFailed) {
        emit receivedNotification(host);
        return;
    }
    log(QStringLiteral("RemoteAgent matched in Ignore list : %1,%2").arg(host).arg(count));
}

void AgentUDPServer::registerIgnore(QString address)
{
    QMutexLocker lock(&m_ignoreLock);
    // An empty address counts nothing, but the table is still logged.
    if (!address.isEmpty()) {
        log(QStringLiteral("UDPServer register ignore list : %1").arg(address));
        ++m_ignore[address];
    }
    for (auto entry = m_ignore.cbegin(); entry != m_ignore.cend(); ++entry)
        log(QStringLiteral("UDPServer ignore count : %1,%2").arg(entry.key()).arg(entry.value()));
}

void AgentUDPServer::unregisterIgnore(QString address)
{
    QMutexLocker lock(&m_ignoreLock);
    log(QStringLiteral("UDPServer unregister ignore list : %1").arg(address));
    // Sets the count back to zero, so what counts is the failures since the last call for this
    // address.
    m_ignore[address] = 0;
}

qint32 AgentUDPServer::ignoreCount(const QString &address) const
{
    QMutexLocker lock(&m_ignoreLock);
    return m_ignore.value(address, 0);
}
