#include "SingleLocalServer.h"

#include "CommonDirUtils.h"
#include "LocalIpcNames.h"
#include "LocalSocketBlock.h"
#include "PeerCredentials.h"
#include "SingleLocalServerSocket.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
// How long the start-up probe waits for a live server to accept.
constexpr int kProbeTimeoutMs = 1000;
// Slice of the request wait, so that a stop is noticed soon.
constexpr int kWaitSliceMs = 200;
} // namespace

SingleLocalServer::SingleLocalServer(QObject *parent, int requestTimeoutMs)
    : QObject(parent), requestTimeoutMs(requestTimeoutMs)
{
}

SingleLocalServer::~SingleLocalServer()
{
    exit();
}

QString SingleLocalServer::fullServerName() const
{
    return MAC_TEMPORARY() + serverName;
}

bool SingleLocalServer::start()
{
    QString dir = MAC_TEMPORARY();
    dir.chop(1);
    CommonDirUtils::instance()->createDir(dir.toStdString());

    // A live server is recognised by answering, not by its socket file, so a
    // file left by a process that died does not keep the name taken.
    QLocalSocket probe;
    probe.connectToServer(fullServerName());
    const bool live =
        probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(kProbeTimeoutMs);
    probe.abort();
    if (live || running) {
        emit errorData(QStringLiteral("Server Opend !!"));
        emit stop();
        return false;
    }

    running = true;
    if (connectServer())
        return true;
    running = false;
    emit errorData(listenError);
    emit stop();
    return false;
}

bool SingleLocalServer::connectServer()
{
    if (!running || listener)
        return false;
    listener = new QLocalServer(this);
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = listener->listen(fullServerName());
    if (!listening && listener->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(fullServerName());
        listening = listener->listen(fullServerName());
    }
    if (!listening) {
        listenError = listener->errorString();
        listener->close();
        delete listener;
        listener = nullptr;
        return false;
    }
    connect(listener, &QLocalServer::newConnection, this, &SingleLocalServer::newReceiveSocket);
    return true;
}

void SingleLocalServer::newReceiveSocket()
{
    // Connections are served one after the other on this thread; later ones
    // wait in the listener's queue meanwhile.
    while (listener && listener->hasPendingConnections() && !stopping) {
        QLocalSocket *socket = listener->nextPendingConnection();
        if (socket)
            serveConnection(socket);
    }
}

void SingleLocalServer::serveConnection(QLocalSocket *socket)
{
    auto *connection = new SingleLocalServerSocket(socket, this);
    uint peerUid = 0;
    if (!peerUserId(socket->socketDescriptor(), &peerUid) || !isTrustedPeerUid(peerUid)) {
        qWarning("single-request server %s: refused a peer of uid %u", qPrintable(serverName),
                 peerUid);
        delete connection;
        return;
    }

    QVariant command;
    QVariantList arguments;
    if (!readRequest(socket, &command, &arguments)) {
        responseData(connection, defaultReply(), QVariantList());
        return;
    }
    const QString key = addLocalSocket(connection);
    emit receiveData(key, command, arguments);
}

bool SingleLocalServer::readRequest(QLocalSocket *socket, QVariant *command,
                                    QVariantList *arguments)
{
    const QDeadlineTimer deadline(requestTimeoutMs);
    for (;;) {
        const qint64 length = localSocketBlockLength(socket->peek(kLocalSocketBlockHeaderSize));
        if (length > kLocalSocketBlockMaxBody || (length < 0 && socket->bytesAvailable() >= 8))
            return false;
        if (length >= 0 && socket->bytesAvailable() >= kLocalSocketBlockHeaderSize + length) {
            socket->read(kLocalSocketBlockHeaderSize);
            return readLocalSocketBlockBody(socket->read(length), command, arguments);
        }
        if (stopping || deadline.hasExpired() || socket->state() != QLocalSocket::ConnectedState)
            return false;
        socket->waitForReadyRead(int(qMin<qint64>(kWaitSliceMs, deadline.remainingTime())));
    }
}

QString SingleLocalServer::addLocalSocket(SingleLocalServerSocket *connection)
{
    QMutexLocker locker(&pendingLock);
    const qint64 descriptor = connection->socket() ? connection->socket()->socketDescriptor() : 0;
    QString key = createClientSockKey(descriptor);
    // Two requests on the same descriptor within one millisecond cannot both
    // be pending, but keep keys unique whatever happens.
    while (pending.contains(key))
        key += QLatin1Char('_');
    pending.insert(key, connection);
    return key;
}

QString SingleLocalServer::createClientSockKey(qint64 descriptor)
{
    return QStringLiteral("Local_%1_%2")
        .arg(qAbs(descriptor))
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

bool SingleLocalServer::responseData(const QString &key, QVariant command, QVariantList arguments)
{
    SingleLocalServerSocket *connection = nullptr;
    {
        QMutexLocker locker(&pendingLock);
        connection = pending.take(key);
    }
    if (!connection)
        return false;
    return responseData(connection, command, arguments);
}

bool SingleLocalServer::responseData(SingleLocalServerSocket *connection, QVariant command,
                                     QVariantList arguments)
{
    if (!connection)
        return false;
    QLocalSocket *socket = connection->socket();
    if (socket && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(makeLocalSocketBlock(command, arguments));
        const QDeadlineTimer deadline(kReplyWriteTimeoutMs);
        while (socket->bytesToWrite() > 0 && socket->state() == QLocalSocket::ConnectedState &&
               !deadline.hasExpired())
            socket->waitForBytesWritten(int(deadline.remainingTime()));
    }
    connection->exit();
    delete connection;
    // A peer that left before its answer is not an error of the server.
    return true;
}

void SingleLocalServer::exit()
{
    QMutexLocker locker(&pendingLock);
    stopping = true;
    if (!listener)
        return;
    listener->disconnect(this);
    for (auto it = pending.begin(); it != pending.end(); ++it)
        responseData(it.value(), defaultReply(), QVariantList());
    pending.clear();
    listener->close();
    delete listener;
    listener = nullptr;
    running = false;
    emit finished();
}

QString SingleLocalServer::errorMsg() const
{
    return listener ? listener->errorString() : QString();
}
