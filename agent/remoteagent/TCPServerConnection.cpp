/*
 * Takes an accepted descriptor through a server-side TLS handshake, one request and one reply, all
 * in blocking calls inside run(), which starts no event loop. waitSliced carries the handshake,
 * the wait for the request and the sending of the reply, so a stop request or a timeout ends each
 * of them the same way. processReceived picks the request by its marker text and answers from the
 * shared agent list or the record builder. On each path m_socket is cleared before finished(this)
 * is emitted; the thread is still running then, so a receiver must let it end before deleting the
 * object.
 */
#include "TCPServerConnection.h"

#include "AgentRecordConverter.h"
#include "AgentRecordSet.h"
#include "RemoteAgentLogger.h"
#include "RemoteAgentParams.h"
#include "SelfAgentRecordBuilder.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QHostAddress>

namespace {

constexpr int WAIT_SLICE_MS = 50;

const QString REQUEST_REGISTER = QStringLiteral("(Register)");
const QString REQUEST_FETCH_AGENT_LIST = QStringLiteral("(FetchAgentList)");
const QString REQUEST_SEARCH_REMOTE_AGENT = QStringLiteral("(SearchRemoteAgent)");

void log(const QString &text)
{
    RemoteAgentLogger::write(text);
}

} // namespace

TCPServerConnection::CustomedSSLSocket::CustomedSSLSocket()
{
    log(QStringLiteral("TcpServerConnection SSL Socket Created."));
}

TCPServerConnection::CustomedSSLSocket::~CustomedSSLSocket()
{
    log(QStringLiteral("TcpServerConnection SSL Socket destructed"));
}

TCPServerConnection::TCPServerConnection(qintptr descriptor, AgentRecordSet &agentList,
                                         SelfAgentRecordBuilder &builder,
                                         const QSslConfiguration &configuration, QObject *parent)
    : QThread(parent), m_descriptor(descriptor), m_agentList(agentList), m_builder(builder),
      m_configuration(configuration)
{
}

// wait(0) must only look, while a positive argument may block for that long. With ms 120 and no
// event the blocking calls get 50, 50 and about 20 ms, then the deadline returns false. A stop
// request is noticed between slices. m_socket must be set.
bool TCPServerConnection::waitSliced(int ms, const std::function<bool(int)> &wait)
{
    QDeadlineTimer deadline(ms);
    while (!m_stop.load()) {
        // Looked at before the socket state, so data that came in before the peer closed still
        // counts.
        if (wait(0))
            return true;
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            return false;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        if (wait(int(qMin<qint64>(left, WAIT_SLICE_MS))))
            return true;
    }
    return false;
}

void TCPServerConnection::run()
{
    const RemoteAgentParams &params = RemoteAgentParams::getInstance();
    CustomedSSLSocket socket;
    m_socket = &socket;
    if (!socket.setSocketDescriptor(m_descriptor)) {
        log(QStringLiteral("TCPServerConnection socket error : %1").arg(socket.errorString()));
        m_socket = nullptr;
        emit finished(this);
        return;
    }
    log(QStringLiteral("TCPServerConnection start : %1").arg(socket.peerAddress().toString()));
    // The socket lives in this thread, the connection object in the server's.
    connect(&socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
            &TCPServerConnection::processSSLError, Qt::DirectConnection);

    log(QStringLiteral("TCPServerConnection setting SSL Protocol."));
    log(QStringLiteral("TCPServerConnection Load SSL ServerCertification."));
    log(QStringLiteral("TCPServerConnection setting SSL ServerCertificate."));
    log(QStringLiteral("TCPServerConnection setting SSL Private Key."));
    // Must come before startServerEncryption, which handshakes with the certificate and key set
    // here.
    socket.setSslConfiguration(m_configuration);

    log(QStringLiteral("TCPServerConnection start encryption"));
    socket.startServerEncryption();
    const bool encrypted = waitSliced(params.getMsTimeoutServerEncryption(), [&](int ms) {
        return socket.isEncrypted() || (ms > 0 && socket.waitForEncrypted(ms));
    });
    if (!encrypted) {
        qWarning().noquote() << "TCPServerConnection : Server Encrypt Failed:"
                             << socket.errorString();
        log(QStringLiteral("TCPServerConnection encrypt failed : %1").arg(socket.errorString()));
        closeSocket();
        emit finished(this);
        return;
    }

    socket.flush();
    log(QStringLiteral("TCPServerConnection start receiving"));
    const bool received = waitSliced(params.getMsTimeoutServerReceive(), [&](int ms) {
        return socket.bytesAvailable() > 0 || (ms > 0 && socket.waitForReadyRead(ms));
    });
    if (!received) {
        log(QStringLiteral("TCPServerConnection receive time out."));
        closeSocket();
        emit finished(this);
        return;
    }
    processReceived();
}

void TCPServerConnection::processReceived()
{
    QByteArray data = m_socket->read(MAX_REQUEST_SIZE);
    // The text ends at the first NUL, so a request sent with its terminator reads like one
    // without.
    const int zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    const QString text = QString::fromUtf8(data);
    log(QStringLiteral("TCPServerConnection received : %1").arg(text));

    AgentRecordConverter converter;
    // Markers match anywhere in the text and are tried in a fixed order, so a text holding two of
    // them is served by the earlier test.
    if (text.contains(REQUEST_REGISTER)) {
        log(QStringLiteral("TCPServerConnection Register Agent"));
        // With the marker at index 0 the record text starts at index 10, the length of
        // "(Register)".
        const QString recordText =
            text.mid(text.indexOf(REQUEST_REGISTER) + REQUEST_REGISTER.size());
        bool read = false;
        const AgentRecord record = converter.toRecord(recordText, &read);
        if (read) {
            m_agentList.registerAgent(record);
            writeReply(QByteArrayLiteral("(RegisterOK)"));
            log(QStringLiteral("TCPServerConnection Register Agent success."));
            qInfo().noquote() << "Registered agent." << record.getAgentName();
        } else {
            writeReply(QByteArrayLiteral("(RegisterError)"));
            log(QStringLiteral("TCPServerConnection Register Agent format error."));
            qWarning().noquote() << "Register error." << record.getAgentName();
        }
    } else if (text.contains(REQUEST_FETCH_AGENT_LIST)) {
        log(QStringLiteral("TCPServerConnection Fetch Agent List"));
        const QByteArray reply = converter.toText(m_agentList.getList());
        writeReply(reply);
        log(QStringLiteral("TCPServerConnection Fetch Agent List reply : %1")
                .arg(QString::fromUtf8(reply)));
    } else if (text.contains(REQUEST_SEARCH_REMOTE_AGENT)) {
        log(QStringLiteral("TCPServerConnection Search Remote Agent"));
        // The copy built on the main thread: this thread makes no bus requests.
        const QByteArray reply = converter.toText(m_builder.createAgentRecord());
        log(QStringLiteral("TCPServerConnection Search Remote Agent reply : ") +
            QString::fromUtf8(reply));
        writeReply(reply);
    } else {
        log(QStringLiteral("TCPServerConnection Invalid message format."));
        writeReply(QByteArrayLiteral("(ERROR)"));
    }
    closeSocket();
    emit finished(this);
    log(QStringLiteral("TCPServerConnection closed."));
}

void TCPServerConnection::writeReply(const QByteArray &reply)
{
    // write() only queues the bytes; with no event loop they move during the waits below.
    m_socket->write(reply);
    // The whole reply leaves before the close, however many TLS records it takes.
    const int timeout = RemoteAgentParams::getInstance().getMsTimeoutServerReceive();
    waitSliced(timeout, [&](int ms) {
        // Both buffers count: bytes not yet encrypted, and encrypted ones not yet handed to the
        // system.
        if (m_socket->bytesToWrite() == 0 && m_socket->encryptedBytesToWrite() == 0)
            return true;
        if (ms > 0)
            m_socket->waitForBytesWritten(ms);
        // False makes waitSliced come round and look at both buffers again.
        return false;
    });
}

// Closes in order and gives the peer up to 200 ms (4 slices) before abort() drops the connection.
// It may run once per socket, since a second call would go through a null m_socket, and the reply
// has to be written before it.
void TCPServerConnection::closeSocket()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(WAIT_SLICE_MS * 4);
    }
    m_socket->abort();
    m_socket = nullptr;
}

// Called directly in the thread of run() while the handshake waits. It only logs and does not call
// ignoreSslErrors(), so Qt ends a handshake that has errors.
void TCPServerConnection::processSSLError(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors)
        log(QStringLiteral("TCPServerConnection SSLError : %1").arg(error.errorString()));
    qWarning() << "TCPServerConnection SSL errors:" << errors;
}
