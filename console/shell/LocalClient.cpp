/*
 * Carries request and reply frames over one local socket, created on the first connect and reused
 * afterwards. connectToServer has to succeed before senderMessageForWait, which checks the socket
 * and passes it to sendMsgForWait; that writes the frame, lets waitTimeout wait for the length
 * header and then reads the body. m_abort is the shared stop flag: a connect clears it,
 * disconnectFromServer and the destructor set it, and the waits look at it between slices. Once a
 * write has been tried, a failure drops the connection, so the caller must connect again before
 * the next exchange.
 */
#include "LocalClient.h"

#include "ConsoleLinkFrame.h"
#include "DiagnosticPause.h"
#include "LocalIpcNames.h"
#include "LocalSocketBlock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocalSocket>
#include <QThread>

using LocalCode = RETURN_CODE_LOCAL_COMMUNICATION;

namespace {
const char *const kConnectSignature =
    "RETURN_CODE_LOCAL_COMMUNICATION LocalClient::connectToServer(QString)";
} // namespace

LocalClient::LocalClient(QObject *parent) : QObject(parent) {}

LocalClient::~LocalClient()
{
    m_abort = true;
    if (m_socket) {
        // No signal of the socket reaches anything, so it can go with its
        // parent right now.
        m_socket->disconnect();
        m_socket->disconnectFromServer();
        // disconnectFromServer may keep the socket open to write out buffered data; abort closes
        // it at once.
        m_socket->abort();
    }
}

RETURN_CODE_LOCAL_COMMUNICATION LocalClient::connectToServer(QString name)
{
    // A stop left over from an earlier disconnect would make the next exchange report a time-out.
    m_abort = false;
    if (!m_socket) {
        handleLog(QStringLiteral("LocalClient::connectToServer create socket"));
        m_socket = new QLocalSocket(this);
    }
    if (m_socket->state() != QLocalSocket::UnconnectedState) {
        qWarning().noquote() << QString::fromLatin1(kConnectSignature) +
                                    QStringLiteral(
                                        ": m_socket state is not Unconnected. Return "
                                        "Error RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED");
        return LocalCode::RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED;
    }
    m_socket->connectToServer(MAC_TEMPORARY() + name, QIODevice::ReadWrite);
    handleLog(QStringLiteral("LocalClient::connectToServer connect started"));
    // Success means that the attempt did not fail at once: a socket that is still connecting
    // counts too, as it does in isConnected.
    if (m_socket->state() != QLocalSocket::UnconnectedState)
        return LocalCode::RETURN_LOCAL_COMMU_SUCCESS;

    qWarning().noquote() << kConnectSignature;
    qWarning() << "connect state " << m_socket->state();
    qWarning() << "error " << m_socket->errorString();
    qWarning() << "error " << m_socket->error();
    return LocalCode::RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
}

RETURN_CODE_LOCAL_COMMUNICATION
LocalClient::senderMessageForWait(QVariant commandId, QVariantList request,
                                  QVariant *replyCommandId, QVariantList *replyList, int timeout)
{
    qInfo() << "RETURN_CODE_LOCAL_COMMUNICATION LocalClient::senderMessageForWait(QVariant, "
               "QVariantList, QVariant *, QVariantList *, int)"
            << QThread::currentThread() << " ID " << QThread::currentThreadId();
    if (!m_socket) {
        qWarning() << "m_scoket is null. return RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT";
        return LocalCode::RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    }
    if (m_socket->state() == QLocalSocket::UnconnectedState) {
        qWarning() << "m_scoket state is UnconnectedState. return "
                      "RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT";
        return LocalCode::RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;
    }
    return sendMsgForWait(m_socket, commandId, request, replyCommandId, replyList, timeout);
}

RETURN_CODE_LOCAL_COMMUNICATION
LocalClient::sendMsgForWait(QLocalSocket *socket, QVariant commandId, QVariantList request,
                            QVariant *replyCommandId, QVariantList *replyList, int timeout)
{
    if (!socket || !socket->isValid())
        return LocalCode::RETURN_ERR_LOCAL_COMMU_CANNOT_CONNECT;

    const QByteArray block = ConsoleLinkFrame::encode(commandId, request);
    const qint64 written = socket->write(block);
    handleLog(QStringLiteral("LocalClient::sendMsgForWait written"));
    if (written == -1) {
        dropConnection(socket);
        return LocalCode::RETURN_ERR_LOCAL_COMMU_SEND_FAILED;
    }
    socket->flush();
    handleLog(QStringLiteral("LocalClient::sendMsgForWait flushed"));

    // waitTimeout returns false for a stop as well as for a header that has arrived, so m_abort is
    // tested too; otherwise a missing header would be read as a length.
    if (waitTimeout(socket, timeout) || m_abort) {
        dropConnection(socket);
        return LocalCode::RETURN_ERR_LOCAL_COMMU_TIMEOUT;
    }

    const qint64 length = localSocketBlockLength(socket->read(ConsoleLinkFrame::kHeaderSize));
    if (length < 0 || length > ConsoleLinkFrame::kMaxLength) {
        qWarning() << "LocalClient::sendMsgForWait - reply length refused:" << length;
        dropConnection(socket);
        return LocalCode::RETURN_ERR_LOCAL_COMMU_INVALID_RESPONSE;
    }

    // Three seconds without new data end the wait. A slice is used up by each arrival that leaves
    // the reply incomplete, so the loop lasts at most 200 x 3000 ms = 600 s.
    for (int slice = 0; socket->bytesAvailable() < length && slice < kBodySlices; ++slice) {
        if (!socket->waitForReadyRead(kBodySliceMs))
            break;
        if (socket->bytesAvailable() >= length)
            break;
        if (m_abort) {
            dropConnection(socket);
            return LocalCode::RETURN_ERR_LOCAL_COMMU_TIMEOUT;
        }
    }
    if (socket->bytesAvailable() < length) {
        dropConnection(socket);
        return LocalCode::RETURN_ERR_LOCAL_COMMU_TIMEOUT;
    }

    QVariant readId;
    QVariantList readList;
    // A reply of length 0 carries neither a command id nor a list.
    if (length > 0 && !ConsoleLinkFrame::decodeBody(socket->read(length), &readId, &readList)) {
        qWarning() << "LocalClient::sendMsgForWait - reply refused, size" << length;
        dropConnection(socket);
        return LocalCode::RETURN_ERR_LOCAL_COMMU_INVALID_RESPONSE;
    }
    // Outputs are written only on success; a failed exchange leaves the caller's variables as they
    // were.
    if (replyCommandId)
        *replyCommandId = readId;
    if (replyList)
        *replyList = readList;
    return LocalCode::RETURN_LOCAL_COMMU_SUCCESS;
}

bool LocalClient::waitTimeout(QLocalSocket *socket, int timeout)
{
    if (!socket)
        return false;
    const bool limited = timeout >= 1;
    // Rounded up to whole slices: 1200 ms gives 2 + 1 = 3 slices of 500 ms, and 300 ms gives 1.
    const int slices =
        limited ? qMax(1, timeout / kLengthSliceMs + (timeout % kLengthSliceMs != 0 ? 1 : 0)) : 0;
    int spent = 0;
    while (socket->bytesAvailable() < ConsoleLinkFrame::kHeaderSize) {
        handleLog(QStringLiteral("LocalClient::waitTimeout waiting"));
        // The result is not used, since new data may still be shorter than a header; the byte
        // count decides.
        socket->waitForReadyRead(kLengthSliceMs);
        if (socket->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize)
            break;
        // A closed connection brings no reply; waiting out the slices would
        // only hold the console.
        if (socket->state() == QLocalSocket::UnconnectedState)
            return true;
        if (limited && ++spent >= slices)
            return true;
        // Events handled here may call disconnectFromServer on this same thread; the check that
        // follows then ends the wait.
        QCoreApplication::processEvents();
        if (m_abort)
            return false;
    }
    handleLog(QStringLiteral("LocalClient::waitTimeout done"));
    return false;
}

void LocalClient::disconnectFromServer()
{
    // Set first, so that an exchange further up the stack ends once control returns to it.
    m_abort = true;
    handleLog(QStringLiteral("LocalClient::disconnectFromServer abort set"));
    if (m_socket) {
        handleLog(QStringLiteral("LocalClient::disconnectFromServer socket"));
        m_socket->disconnectFromServer();
        m_socket->disconnect();
        handleLog(QStringLiteral("LocalClient::disconnectFromServer signals removed"));
    }
}

bool LocalClient::isConnected() const
{
    return m_socket && m_socket->isValid() &&
           (m_socket->state() == QLocalSocket::ConnectingState ||
            m_socket->state() == QLocalSocket::ConnectedState);
}

// Leaves m_abort and the signal connections alone; a waitTimeout in progress ends when it finds
// the socket unconnected.
void LocalClient::abortProcessing()
{
    if (m_socket)
        m_socket->disconnectFromServer();
}

// The socket object is kept, now unconnected, which is the state connectToServer asks for.
void LocalClient::dropConnection(QLocalSocket *socket)
{
    socket->abort();
}
