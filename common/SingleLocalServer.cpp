/*
 * Answers one request per local connection. After start has probed the name and begun to listen,
 * an accepted connection waits in reading while its request arrives, in pending under a key while
 * the owner works out the answer, and in writing if the peer is slow to take the reply.
 * receiveData carries the key out and responseData brings it back; a request that cannot be read
 * gets the default reply and no key. exit empties the three containers in that same order, closes
 * the listener and emits finished.
 */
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
#include <QTimer>

namespace {
// How long the start-up probe waits for a live server to accept.
constexpr int kProbeTimeoutMs = 1000;
// How long a stop waits for replies still being written.
constexpr int kExitFlushMs = 1000;
} // namespace

SingleLocalServer::SingleLocalServer(QObject *parent, int requestTimeoutMs)
    : QObject(parent), requestTimeoutMs(requestTimeoutMs)
{
}

SingleLocalServer::~SingleLocalServer()
{
    // Does no work after an earlier exit, because that left listener null.
    exit();
}

QString SingleLocalServer::fullServerName() const
{
    return MAC_TEMPORARY() + serverName;
}

bool SingleLocalServer::start()
{
    QString dir = MAC_TEMPORARY();
    // Drops the last character, the separator that lets fullServerName simply append the name.
    dir.chop(1);
    CommonDirUtils::instance()->createDir(dir.toStdString());

    // A live server is recognised by answering, not by its socket file, so a
    // file left by a process that died does not keep the name taken.
    QLocalSocket probe;
    probe.connectToServer(fullServerName());
    const bool live =
        probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(kProbeTimeoutMs);
    // The probe only tests for an answer and sends no request.
    probe.abort();
    if (live || running) {
        emit errorData(QStringLiteral("Server Opend !!"));
        emit stop();
        return false;
    }

    // Must be set before connectServer, which refuses to listen while running is false.
    running = true;
    if (connectServer()) {
        emit started();
        return true;
    }
    running = false;
    // The text goes out before stop, so a handler of stop can already read the reason.
    emit errorData(listenError);
    emit stop();
    return false;
}

bool SingleLocalServer::connectServer()
{
    if (!running || listener)
        return false;
    listener = new QLocalServer(this);
    // Takes effect only when set before listen.
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = listener->listen(fullServerName());
    if (!listening && listener->serverError() == QAbstractSocket::AddressInUseError) {
        // start has found nobody answering on this name, so the file in the way is a leftover; it
        // is removed and listening is tried once more.
        QLocalServer::removeServer(fullServerName());
        listening = listener->listen(fullServerName());
    }
    if (!listening) {
        // Kept here because the listener that holds the text is deleted next.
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
    // Takes all waiting connections in one go; a later signal for one already taken finds nothing
    // pending and does no harm.
    while (listener && listener->hasPendingConnections() && !stopping) {
        QLocalSocket *socket = listener->nextPendingConnection();
        if (socket)
            serveConnection(socket);
    }
}

void SingleLocalServer::serveConnection(QLocalSocket *socket)
{
    // Takes the socket over from the listener, so deleting the connection also closes the socket,
    // and deleting the listener leaves it alone.
    auto *connection = new SingleLocalServerSocket(socket, this);
    uint peerUid = 0;
    // Checked before any byte is read; a peer whose user cannot be determined is refused as well.
    if (!peerUserId(socket->socketDescriptor(), &peerUid) || !isTrustedPeerUid(peerUid)) {
        qWarning("single-request server %s: refused a peer of uid %u", qPrintable(serverName),
                 peerUid);
        delete connection;
        return;
    }
    // Only connections still sending count: with 32 in reading the next one is closed without a
    // reply, while those waiting for an answer or being written take no place.
    if (reading.size() >= kMaxReadingConnections) {
        qWarning("single-request server %s: %d requests arriving, refused one more",
                 qPrintable(serverName), int(reading.size()));
        delete connection;
        return;
    }

    reading.insert(connection);
    auto *deadline = new QTimer(connection);
    deadline->setObjectName(QStringLiteral("requestDeadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this,
            [this, connection] { readRequest(connection, true); });
    connect(socket, &QLocalSocket::readyRead, this,
            [this, connection] { readRequest(connection, false); });
    connect(socket, &QLocalSocket::disconnected, this,
            [this, connection] { readRequest(connection, false); });
    deadline->start(requestTimeoutMs);
    // The request may have arrived with the connection.
    readRequest(connection, false);
}

// Runs on each arrival of data, on disconnection and at the deadline, and judges afresh what has
// arrived so far. A complete request is served even if the peer has left or the time is up; an
// incomplete one then gets the default reply.
void SingleLocalServer::readRequest(SingleLocalServerSocket *connection, bool timedOut)
{
    if (!reading.contains(connection))
        return;
    QLocalSocket *socket = connection->socket();
    // Peeking leaves the header in the socket, so the next call can examine it again.
    const qint64 length = localSocketBlockLength(socket->peek(kLocalSocketBlockHeaderSize));
    // A negative length counts as a bad header only once a whole header is there; before that it
    // just means too few bytes.
    const bool refused = length > kLocalSocketBlockMaxBody ||
                         (length < 0 && socket->bytesAvailable() >= kLocalSocketBlockHeaderSize);
    // With a body length of 20, this holds once the header and 20 more bytes have arrived.
    const bool complete =
        !refused && length >= 0 && socket->bytesAvailable() >= kLocalSocketBlockHeaderSize + length;
    if (!complete && !refused && !timedOut && !stopping &&
        socket->state() == QLocalSocket::ConnectedState)
        return; // more is to come

    // From here on, further signals or a late timeout for this connection return at the first
    // check.
    reading.remove(connection);
    // Cuts only the socket's links to this server; closeWhenWritten may make new ones for the
    // reply.
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (QTimer *deadline = connection->findChild<QTimer *>(QStringLiteral("requestDeadline")))
        deadline->stop();
    QVariant command;
    QVariantList arguments;
    bool valid = false;
    if (complete) {
        socket->read(kLocalSocketBlockHeaderSize);
        valid = readLocalSocketBlockBody(socket->read(length), &command, &arguments);
    }
    if (!valid) {
        responseData(connection, defaultReply(), QVariantList());
        return;
    }
    // Filed before the signal, so that even an immediate answer finds its key.
    const QString key = addLocalSocket(connection);
    emit receiveData(key, command, arguments);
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
    // Descriptor 12 gives "Local_12_" and 17 digits of local time down to the millisecond; qAbs
    // keeps a minus sign out of the key when the descriptor is -1.
    return QStringLiteral("Local_%1_%2")
        .arg(qAbs(descriptor))
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

bool SingleLocalServer::responseData(const QString &key, QVariant command, QVariantList arguments)
{
    SingleLocalServerSocket *connection = nullptr;
    {
        QMutexLocker locker(&pendingLock);
        // Taking the entry out allows one answer per key: a second answer, or an unknown key,
        // yields null and returns false.
        connection = pending.take(key);
    }
    if (!connection)
        return false;
    return responseData(connection, command, arguments);
}

// Takes no lock, which lets exit call it while holding pendingLock; the overload with a key would
// block there.
bool SingleLocalServer::responseData(SingleLocalServerSocket *connection, QVariant command,
                                     QVariantList arguments)
{
    if (!connection)
        return false;
    QLocalSocket *socket = connection->socket();
    if (socket && socket->state() == QLocalSocket::ConnectedState) {
        socket->write(makeLocalSocketBlock(command, arguments));
        socket->flush();
        // flush sends what the system accepts at once. Closing now would lose the rest, so the
        // connection stays open until it is written.
        if (socket->bytesToWrite() > 0 && socket->state() == QLocalSocket::ConnectedState) {
            closeWhenWritten(connection);
            return true;
        }
    }
    finishConnection(connection);
    // A peer that left before its answer is not an error of the server.
    return true;
}

void SingleLocalServer::finishConnection(SingleLocalServerSocket *connection)
{
    // Closes the socket at once; only the deletion of the object waits for the event loop.
    connection->exit();
    // This may run inside a signal of the connection's socket or timer.
    connection->deleteLater();
}

void SingleLocalServer::closeWhenWritten(SingleLocalServerSocket *connection)
{
    // A peer slow to take its reply holds only its own connection.
    writing.insert(connection);
    QLocalSocket *socket = connection->socket();
    // Three signals can end the wait, but only the first finds the connection in writing, so it is
    // finished once.
    auto close = [this, connection] {
        if (writing.remove(connection))
            finishConnection(connection);
    };
    auto *deadline = new QTimer(connection);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, close);
    connect(socket, &QLocalSocket::bytesWritten, this, [socket, close] {
        if (socket->bytesToWrite() == 0)
            close();
    });
    connect(socket, &QLocalSocket::disconnected, this, close);
    deadline->start(kReplyWriteTimeoutMs);
}

void SingleLocalServer::exit()
{
    QMutexLocker locker(&pendingLock);
    // Set even when nothing listens; it stops newReceiveSocket from taking further connections.
    stopping = true;
    if (!listener)
        return;
    listener->disconnect(this);
    // Requests still arriving get the default reply as well.
    for (SingleLocalServerSocket *connection : qAsConst(reading)) {
        // Without this, a disconnection during the reply could call readRequest and change reading
        // while the loop walks it.
        QObject::disconnect(connection->socket(), nullptr, this, nullptr);
        responseData(connection, defaultReply(), QVariantList());
    }
    reading.clear();
    // Replies from this loop and the one before may end up in writing, so that set is dealt with
    // last.
    for (auto it = pending.begin(); it != pending.end(); ++it)
        responseData(it.value(), defaultReply(), QVariantList());
    pending.clear();
    // Replies still on their way get a short last chance.
    const QDeadlineTimer lastChance(kExitFlushMs);
    for (SingleLocalServerSocket *connection : qAsConst(writing)) {
        QLocalSocket *socket = connection->socket();
        while (socket && socket->bytesToWrite() > 0 &&
               socket->state() == QLocalSocket::ConnectedState && !lastChance.hasExpired())
            socket->waitForBytesWritten(int(lastChance.remainingTime()));
        finishConnection(connection);
    }
    writing.clear();
    listener->close();
    delete listener;
    listener = nullptr;
    running = false;
    emit finished();
}

QString SingleLocalServer::errorMsg() const
{
    // Empty while nothing listens; the reason for a failed start is sent through errorData
    // instead.
    return listener ? listener->errorString() : QString();
}
