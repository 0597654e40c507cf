/*
 * Holds a TLS connection to a remote agent and exchanges one frame for one reply on it.
 * connectToServer loads the pinned certificates, connects and waits for the handshake; only then
 * can sendRequest write and read. Both share m_socket, which a failed attempt keeps for reuse and
 * disconnetFromServer gives up, so that the next connect creates another. m_abort is set on
 * teardown and cleared by a successful connect. Waits that run out or fail go through
 * checkConnectError, which tells a time-out from a lost connection.
 */
#include "SSLClient.h"

#include "ClientResultCodes.h"
#include "ConsoleLinkFrame.h"
#include "CustomSSLSocket.h"
#include "LocalSocketBlock.h"
#include "TrustedAgentCertificates.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSslConfiguration>

SSLClient::SSLClient(const QHostAddress &address, int port, int timeout, QObject *parent)
    : QObject(parent), m_address(address), m_port(port), m_timeout(timeout)
{
}

SSLClient::~SSLClient()
{
    m_abort = true;
    // Deleted here rather than left to the QObject parent, so that it goes while this object's
    // members still exist.
    delete m_socket;
}

int SSLClient::connectToServer()
{
    qInfo() << "RETURN_CODE_COMMUNICATION SSLClient::connectToServer()";
    if (m_address.isNull() || m_port <= 0)
        return RETURN_ERR_COMMU_INVALID_TARGET;
    const int wait = m_timeout > 0 ? m_timeout : kDefaultWaitMs;

    m_refused = QSslCertificate();
    if (!m_socket)
        m_socket = new CustomSSLSocket(this);
    // Read again for each attempt, so a certificate file added to the folder counts from the next
    // connect.
    const QList<QSslCertificate> trusted = TrustedAgentCertificates::load();
    QSslConfiguration configuration = m_socket->sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The folder's certificates replace the default CA list, and the same list serves as the pins.
    configuration.setCaCertificates(trusted);
    m_socket->setSslConfiguration(configuration);
    m_socket->setPinnedCertificates(trusted);

    m_socket->connectToHostEncrypted(m_address.toString(), quint16(m_port), QIODevice::ReadWrite,
                                     QAbstractSocket::AnyIPProtocol);
    QElapsedTimer elapsed;
    elapsed.start();
    const char *failedWait = nullptr;
    if (!m_socket->waitForConnected(wait)) {
        failedWait = "waitForConnected()";
    } else {
        // Each phase has the full wait and its own clock. With a time-out of 5000 ms, a connect of
        // 4000 ms and a handshake that fails after 2000 ms, 2000 is compared, not 6000, so the
        // failure is not logged as a time-out.
        elapsed.restart();
        if (!m_socket->waitForEncrypted(wait))
            failedWait = "waitForEncrypted()";
    }
    if (!failedWait) {
        m_abort = false;
        return RETURN_COMMU_SUCCESS;
    }
    qWarning() << failedWait;
    checkConnectError(m_timeout, int(elapsed.elapsed()), m_timeout < 1);
    logSocketError();
    m_refused = m_socket->refusedCertificate();
    // The socket stays for a later attempt, which must start unconnected.
    m_socket->abort();
    return m_refused.isNull() ? RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT
                              : RETURN_ERR_UNTRUSTED_CERTIFICATE;
}

int SSLClient::sendRequest(QVariant commandId, QVariantList request, QVariant *replyCommandId,
                           QVariantList *replyList)
{
    qInfo() << "int SSLClient::sendRequest(QVariant, QVariantList, QVariant *, QVariantList *)";
    // The first two checks leave the caller's outputs untouched; later failures come after they
    // have been cleared.
    if (m_address.isNull() || m_port < 1)
        return RETURN_ERR_COMMU_INVALID_TARGET;
    if (!m_socket)
        return RETURN_ERR_COMMU_SEND_FAILED;
    *replyCommandId = QVariant();
    *replyList = QVariantList();
    if (!m_socket->isEncrypted())
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;

    const bool noTimeout = m_timeout < 1;
    // Rounded up, so that a silent agent is waited for at least as long as the time-out: 700 ms
    // gives 1 + 1 = 2 slices, up to 1000 ms. One slice would end at 500 ms and be taken for a lost
    // connection.
    const int slices =
        noTimeout ? 0
                  : qMax(1, m_timeout / kLengthSliceMs + (m_timeout % kLengthSliceMs != 0 ? 1 : 0));
    const int waitMs = noTimeout ? kDefaultWaitMs : m_timeout;

    const QByteArray block = ConsoleLinkFrame::encode(commandId, request);
    qInfo() << "Send command =" << commandId.toString();
    qInfo() << "Send block size : " << block.size();
    qInfo() << "Send data size : " << block.size() - ConsoleLinkFrame::kHeaderSize;
    m_socket->write(block);
    m_socket->flush();
    QElapsedTimer sinceSent;
    sinceSent.start();

    int spent = 0;
    for (;;) {
        // A header already decrypted is taken without a wait, since no further data may come;
        // encrypted bytes still queued get a wait first.
        if (m_socket->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize &&
            m_socket->encryptedBytesAvailable() == 0)
            break;
        if (m_socket->waitForReadyRead(kLengthSliceMs) &&
            m_socket->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize)
            break;
        if (!noTimeout && ++spent >= slices) {
            qWarning() << "waitForReadyRead()";
            const int result = checkConnectError(m_timeout, int(sinceSent.elapsed()), noTimeout);
            logSocketError();
            dropConnection();
            return result;
        }
        if (m_abort) {
            dropConnection();
            return RETURN_ERR_COMMU_TIMEOUT;
        }
        // A closed connection brings no reply.
        if (m_socket->state() == QAbstractSocket::UnconnectedState &&
            m_socket->bytesAvailable() < ConsoleLinkFrame::kHeaderSize) {
            qWarning() << "waitForReadyRead()";
            logSocketError();
            dropConnection();
            return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
        }
    }

    const qint64 length = localSocketBlockLength(m_socket->read(ConsoleLinkFrame::kHeaderSize));
    qInfo() << "Next Receive Data Size =" << length;
    if (length < 0 || length > ConsoleLinkFrame::kMaxLength) {
        qWarning() << "SSLClient::sendRequest - reply length refused:" << length;
        dropConnection();
        return RETURN_ERR_INVALID_RESPONSE_PARAM;
    }

    // The clock starts anew with each arrival: waitMs limits the silence between pieces, not the
    // whole reply. With 5000 ms, pieces 4 s apart are read to the end; without a time-out the
    // silence may last 30 s.
    while (m_socket->bytesAvailable() < length) {
        QElapsedTimer waited;
        waited.start();
        if (m_socket->waitForReadyRead(waitMs)) {
            if (m_abort) {
                dropConnection();
                return RETURN_ERR_COMMU_TIMEOUT;
            }
            continue;
        }
        qWarning() << "waitForReadyRead() 2";
        const int result = checkConnectError(m_timeout, int(waited.elapsed()), noTimeout);
        logSocketError();
        dropConnection();
        return result;
    }

    // A reply of length 0 carries neither a command id nor a list.
    if (length > 0 &&
        !ConsoleLinkFrame::decodeBody(m_socket->read(length), replyCommandId, replyList)) {
        qWarning() << "SSLClient::sendRequest - reply refused, size" << length;
        dropConnection();
        return RETURN_ERR_INVALID_RESPONSE_PARAM;
    }
    // Replies carry account records and credentials: only their shape is
    // logged.
    qInfo() << "Accept value:";
    qInfo() << "    Response cmmandID =" << *replyCommandId;
    qInfo() << "    Response items =" << replyList->size() << "size =" << length;
    // The outputs already hold the reply here, so the caller has to go by the result.
    if (m_abort) {
        dropConnection();
        return RETURN_ERR_COMMU_TIMEOUT;
    }
    return RETURN_COMMU_SUCCESS;
}

// With a time-out of 5000 ms, a wait that ended after 1200 ms is a failed connection and one of
// 5000 ms a time-out.
int SSLClient::checkConnectError(int timeout, int elapsed, bool noTimeout)
{
    if (noTimeout || elapsed < timeout) {
        qWarning() << " -- cannot be connected to the host";
        return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    }
    qWarning().noquote() << QStringLiteral(" -- timeout = %1").arg(timeout);
    return RETURN_ERR_COMMU_TIMEOUT;
}

void SSLClient::disconnetFromServer()
{
    qInfo() << "void SSLClient::disconnetFromServer()";
    discconectHost(m_socket);
}

void SSLClient::discconectHost(CustomSSLSocket *socket)
{
    qInfo() << "void SSLClient::discconectHost(CustomSSLSocket *)";
    if (!socket)
        return;
    m_abort = true;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->disconnectFromHost();
        // Closing may still be writing out data; an already unconnected socket has nothing to wait
        // for.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(kDefaultWaitMs);
    }
    socket->close();
    // Deletion waits for the event loop, so code still running in a signal of the socket does not
    // lose it.
    socket->deleteLater();
    if (socket == m_socket)
        m_socket = nullptr;
}

void SSLClient::writeLog(QString title, QString text)
{
    emit signalWriteLog(title, text);
}

void SSLClient::logSocketError()
{
    if (!m_socket)
        return;
    qWarning().noquote() << QStringLiteral("    errcode = %1").arg(int(m_socket->error()));
    qWarning().noquote() << QStringLiteral("    errmsg  = %1").arg(m_socket->errorString());
}

void SSLClient::dropConnection()
{
    m_socket->abort();
}
