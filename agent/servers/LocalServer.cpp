#include "LocalServer.h"

#include "CommonDirUtils.h"
#include "LocalConnectSocket.h"
#include "LocalIpcNames.h"
#include "LocalListener.h"
#include "UIServerLog.h"

#include <QDateTime>
#include <QDebug>
#include <QLocalSocket>
#include <QMutexLocker>

#include <algorithm>
#include <map>

#include <unistd.h>

namespace {
using serverlog::logMessage;
} // namespace

LocalServer::LocalServer(QObject *parent)
    : QObject(parent), threadIdText(UIServerLog::threadIdText())
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
}

LocalServer::~LocalServer()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    stopping.store(true);
    // An exit() that ran before does no harm: with no listener left, this one closes the held
    // refusals and returns.
    exit();
}

void LocalServer::setServerName(const QString &name)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    serverName = name;
    logMessage(Q_FUNC_INFO, QStringLiteral("svrName ") + name);
}

QString LocalServer::fullServerName() const
{
    // The two parts are joined without a separator, so the prefix has to bring its own; start()
    // cuts that last character off to get the directory.
    return MAC_TEMPORARY() + serverName;
}

QString LocalServer::createClientSockKey(qintptr descriptor, uid_t uid) const
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // Descriptor 23 of uid 1000 gives "Local_23_", seventeen digits of local time down to the
    // millisecond, then "_u1000". The system reuses descriptor numbers after a close, so it is the
    // time that tells two such connections apart.
    return QStringLiteral("Local_%1_%2_u%3")
        .arg(quint32(descriptor))
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
        .arg(uint(uid));
}

bool LocalServer::start()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    if (started) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] Socket Server is already opened. "));
        return false;
    }
    // exit() leaves the flag set, and with it set acceptConnection() would refuse every peer of
    // the restarted server.
    stopping.store(false);
    QString dir = MAC_TEMPORARY();
    dir.chop(1);
    CommonDirUtils::instance()->createDir(dir.toStdString());
    auto *listener = new LocalListener(this);
    if (!listener->listen(fullServerName())) {
        const QString error = listener->errorString();
        delete listener;
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] m_localsvr is not listen. error ") + error);
        qWarning().noquote() << "local console server" << fullServerName()
                             << "does not listen:" << error;
        return false;
    }
    // Set only once listening has succeeded: exit() takes a null m_listener to mean that there is
    // nothing to shut down.
    m_listener = listener;
    started = true;
    // Connecting after listen() loses no peer, since the listener accepts from its socket
    // notifier, which fires only from the event loop.
    connect(m_listener, &LocalListener::accepted, this, &LocalServer::acceptConnection);
    connect(m_listener, &LocalListener::acceptFailed, this, [](const QString &reason) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] accept failed: ") + reason);
    });
    return true;
}

bool LocalServer::admits(uid_t uid) const
{
    if (connections.size() >= limits.maxConnections)
        return false;
    // With the default 64 places 16 are kept, so ordinary users are refused from 48 open
    // connections on, while root and the agent's own user go on up to 64. Below a limit of 4 the
    // division gives 0, and one place is kept all the same.
    const int kept = std::max(1, limits.maxConnections / 4);
    const bool privileged = uid == 0 || uid == ownUid;
    if (!privileged && connections.size() >= limits.maxConnections - kept)
        return false;
    int sameUser = 0;
    int notLoggedOn = 0;
    for (const LocalConnectSocket *connection : connections) {
        if (connection->uid() != uid)
            continue;
        ++sameUser;
        notLoggedOn += connection->isLoggedOn() ? 0 : 1;
    }
    // The newcomer is not counted yet, hence the strict comparisons: with a limit of 16 a user
    // holding 15 gets one more, a user holding 16 does not. Root and the agent's own user are
    // spared the share before a logon, but not the limit per user.
    return sameUser < limits.maxConnectionsPerUser && (privileged || notLoggedOn < preLogonShare());
}

LocalConnectSocket *LocalServer::displaceable(uid_t uid) const
{
    // Per user other than root and the agent's own: the connections that
    // sent nothing yet, long enough for a console to have sent its logon,
    // those whose logon has waited as long for its password check (which
    // goes with them), and those that have had their answer without a
    // logon (a wrong password, say, once its paced reply has left): a peer
    // that talks keeps no more of a place than one that stays silent.
    std::map<uid_t, std::pair<int, LocalConnectSocket *>> silent;
    int own = 0;
    for (LocalConnectSocket *connection : connections) {
        const uid_t user = connection->uid();
        own += user == uid && !connection->isLoggedOn() ? 1 : 0;
        if (user == 0 || user == ownUid || connection->isLoggedOn() ||
            !(connection->silentFor(SILENT_BEFORE_DISPLACED_MS) ||
              connection->waitingForCheck(SILENT_BEFORE_DISPLACED_MS) ||
              connection->answeredWithoutLogon()))
            continue;
        auto &entry = silent[user];
        ++entry.first;
        if (!entry.second || connection->startedMs() < entry.second->startedMs())
            entry.second = connection;
    }
    LocalConnectSocket *victim = nullptr;
    int most = 0;
    for (const auto &entry : silent) {
        const auto &[count, oldest] = entry.second;
        if (count > most || (count == most && oldest->startedMs() < victim->startedMs())) {
            most = count;
            victim = oldest;
        }
    }
    // Only a user that holds nothing before a logon takes a place: users
    // that squat would take each other's faster than a console comes.
    return own > 0 ? nullptr : victim;
}

int LocalServer::preLogonShare() const
{
    // Without a share of its own, the limit per user stands in. The second test in admits() then
    // refuses nobody whom the first lets through, as a user's connections without a logon are part
    // of all the user's connections.
    return limits.maxBeforeLogonPerUser > 0 ? limits.maxBeforeLogonPerUser
                                            : limits.maxConnectionsPerUser;
}

void LocalServer::acceptConnection(int fd, uid_t uid)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    bool admitted = !stopping.load() && admits(uid);
    if (!admitted && !stopping.load()) {
        // A full server gives the place of the oldest silent connection of
        // the user holding the most, so that a new user always finds one.
        LocalConnectSocket *victim = displaceable(uid);
        if (victim) {
            logMessage(Q_FUNC_INFO, QStringLiteral("%1 gives its place to a connection of uid %2")
                                        .arg(victim->key())
                                        .arg(uid));
            closeSocket(victim->key());
            // One place for one: a logged-on console counted in the users'
            // part must not leave the new user out after all.
            admitted = true;
        }
    }
    if (!admitted) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] connection of uid %1 refused: %2 "
                                               "connections open (at most %3, %4 per user, %5 "
                                               "per user before a logon)")
                                    .arg(uid)
                                    .arg(connections.size())
                                    .arg(limits.maxConnections)
                                    .arg(limits.maxConnectionsPerUser)
                                    .arg(preLogonShare()));
        holdRefused(fd);
        ++refusalsUnlogged;
        if (!refusalLogged.isValid() || refusalLogged.elapsed() >= 1000) {
            qWarning("Console server %s: %d connection(s) refused, the last of uid %u: %d open "
                     "(at most %d, %d per user, %d per user before a logon, a quarter kept for "
                     "root)",
                     qUtf8Printable(serverName), refusalsUnlogged, unsigned(uid),
                     int(connections.size()), limits.maxConnections, limits.maxConnectionsPerUser,
                     preLogonShare());
            refusalsUnlogged = 0;
            refusalLogged.start();
        }
        return;
    }
    auto *socket = new QLocalSocket;
    if (!socket->setSocketDescriptor(fd)) {
        delete socket;
        ::close(fd);
        return;
    }
    auto *connection = new LocalConnectSocket(socket, uid, this);
    const QString key = createClientSockKey(fd, uid);
    connection->setKey(key);
    delete connections.value(key); // a key is unique unless the clock went back
    connections.insert(key, connection);
    connect(connection, &LocalConnectSocket::requestReceived, this, &LocalServer::receiveRequest);
    connect(connection, &LocalConnectSocket::requestFailed, this, &LocalServer::refuseRequest);
    connect(connection, &LocalConnectSocket::idleTimedOut, this, &LocalServer::closeIdle);
    connect(connection, &LocalConnectSocket::disconnected, this, &LocalServer::closeSocket);
    emit signalNotiryConnectedLocalSock(connections.size());
    connection->start(readTiming, limits.requestTimeoutMs);
}

void LocalServer::receiveRequest(QString socketKey, QVariant commandId, QVariantList list)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // Whoever handles this has to reply under the same key, because the reply is what lets the
    // connection read its next request.
    emit receiveData(socketKey, commandId, list);
}

void LocalServer::refuseRequest(QString socketKey, int outcome)
{
    LocalConnectSocket *connection = connections.value(socketKey);
    if (!connection)
        return;
    if (outcome == int(ConsoleLinkFrame::Outcome::TimedOut))
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] receive is timeout."));
    else
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] receive is refused."));
    // The overload taking a pointer does not resume reading, which suits a connection about to be
    // closed.
    responseData(connection, exitResponse, QVariantList());
    // Where the next frame would begin is lost with this one.
    closeSocket(socketKey);
}

void LocalServer::closeIdle(QString socketKey)
{
    logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] %1 sent no complete request in %2 ms; closed")
                                .arg(socketKey)
                                .arg(limits.requestTimeoutMs));
    closeSocket(socketKey);
}

void LocalServer::setLogonConnection(QString socketKey)
{
    logonKey = socketKey;
    // At most one connection bears the logon. Moving it to another key takes the mark from the
    // former holder, which then counts again towards its user's share before a logon and can be
    // displaced; an empty key clears the mark everywhere.
    for (LocalConnectSocket *connection : qAsConst(connections))
        connection->setLoggedOn(!socketKey.isEmpty() && connection->key() == socketKey);
}

void LocalServer::setLogonAnswered(QString socketKey, QString account, bool refused)
{
    Q_UNUSED(account)
    // A refused logon's reply is held by the pacing: the connection has its
    // answer, and may give up its place, once that reply has left.
    if (LocalConnectSocket *connection = connections.value(socketKey)) {
        if (refused)
            connection->setLogonRefused();
        else
            connection->setLogonAnswered();
    }
}

bool LocalServer::responseData(LocalConnectSocket *connection, const QVariant &respMsg,
                               const QVariantList &respList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // False means that there was no connection to write to; true does not promise that the peer
    // has received the reply.
    if (!connection || !connection->socket())
        return false;
    ConsoleLinkFrame::write(connection->socket(), respMsg, respList);
    return true;
}

bool LocalServer::responseData(QString socketKey, QVariant respMsg, QVariantList respList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    LocalConnectSocket *connection = connections.value(socketKey);
    if (!responseData(connection, respMsg, respList))
        return false;
    // Only after the reply is written, so that requests of one connection are handled one after
    // the other.
    connection->resumeReading();
    return true;
}

bool LocalServer::responseDataStop(QString socketKey, QVariant respMsg, QVariantList respList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    if (responseData(connections.value(socketKey), respMsg, respList))
        closeSocket(socketKey);
    // True also for a key that names no open connection, as nothing is left to close then.
    return true;
}

void LocalServer::closeSocket(QString socketKey)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // Taking the entry out first makes a second call for the same key return early, and gives the
    // signals below a count without this connection.
    LocalConnectSocket *connection = connections.take(socketKey);
    if (!connection)
        return;
    // Otherwise a disconnected signal raised by exit() on the next line would lead back into this
    // slot.
    disconnect(connection, nullptr, this, nullptr);
    connection->exit();
    // This may run inside a signal of the connection or of its socket.
    connection->deleteLater();
    emit connectionClosed(socketKey);
    emit signalNotiryConnectedLocalSock(connections.size());
    if (connections.isEmpty())
        emit signalDisconnectedLocalSock();
}

void LocalServer::holdRefused(int fd)
{
    // Closed at once, a refused peer is back at once, and peers that are
    // refused over and over keep the listener's queue full, so that a new
    // user's console never even reaches the accept. Held a while, each
    // tries again no more than once in that while.
    if (refusedHeld.size() >= REFUSED_HELD_MAX || stopping.load()) {
        ::close(fd);
        return;
    }
    QElapsedTimer since;
    since.start();
    // Added at the back, so the queue stays ordered by age and closeRefused() can stop at the
    // first one still fresh.
    refusedHeld.push_back({fd, since});
    if (!refusedTimer) {
        // Set for the oldest held connection's time only, so that a server
        // that holds none never wakes.
        refusedTimer = new QTimer(this);
        refusedTimer->setSingleShot(true);
        connect(refusedTimer, &QTimer::timeout, this, [this] { closeRefused(false); });
    }
    // A running timer belongs to an older connection. Restarting it on each refusal would put off
    // the closing for as long as refusals keep coming.
    if (!refusedTimer->isActive())
        refusedTimer->start(int(REFUSED_HELD_MS));
}

void LocalServer::closeRefused(bool all)
{
    while (!refusedHeld.empty() &&
           (all || refusedHeld.front().second.hasExpired(REFUSED_HELD_MS))) {
        ::close(refusedHeld.front().first);
        refusedHeld.pop_front();
    }
    // Armed again for what the oldest still has to wait: of two held at 0 and 400 ms, the first
    // goes at about 1000 ms and the timer is set for some 600 more. A timer that fires slightly
    // early closes nothing and is set for the rest.
    if (refusedTimer && !refusedHeld.empty())
        refusedTimer->start(
            int(std::max<qint64>(0, REFUSED_HELD_MS - refusedHeld.front().second.elapsed())));
    else if (refusedTimer)
        refusedTimer->stop();
}

void LocalServer::exit()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    QMutexLocker locker(&lock);
    stopping.store(true);
    // Before the listener test, so that held descriptors are closed even when the server is not
    // running.
    closeRefused(true);
    if (!m_listener)
        return;
    m_listener->close();
    // The map is emptied before the connections go, so that a lookup by key during the teardown
    // finds none of them half gone.
    const QMap<QString, LocalConnectSocket *> open = connections;
    connections.clear();
    for (LocalConnectSocket *connection : open) {
        disconnect(connection, nullptr, this, nullptr);
        responseData(connection, exitResponse, QVariantList());
        delete connection;
    }
    // Reports 0. Unlike closeSocket(), this path emits no connectionClosed() for the single
    // connections.
    emit signalNotiryConnectedLocalSock(connections.size());
    delete m_listener;
    m_listener = nullptr;
    started = false;
    // Emitted with lock still held, and the mutex is not recursive: a directly connected receiver
    // must not call exit() from here.
    emit stop();
}
