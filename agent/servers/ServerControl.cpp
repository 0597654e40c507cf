/*
 * Owns two servers, one for local sockets and one for TLS, each a thread object that lives in its
 * own thread, and joins them to the rest of the agent. Requests of both come up through slots into
 * the one signalAcceptRequest; replies and logon news go down as signals that reach both servers.
 * The name, port, address and remote switch must be set before start(), since a server takes them
 * over when its thread object is built. Stopping aborts the connections, ends the event loop,
 * joins the thread and only then deletes the object.
 */
#include "ServerControl.h"

#include "ConsoleLinkFrame.h"
#include "LocalIpcNames.h"
#include "SSLServerControlThread.h"
#include "SSLServerSettings.h"
#include "UIServerLog.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

using serverlog::trace;

using serverlog::logMessage;

} // namespace

ServerControl::ServerControl(QObject *parent) : QObject(parent)
{
    trace(Q_FUNC_INFO);
    // Requests cross from the server threads in queued signals, and Qt can queue an argument only
    // when its type is registered.
    qRegisterMetaType<QHostAddress>("QHostAddress");
}

ServerControl::~ServerControl()
{
    trace(Q_FUNC_INFO);
    releaseLocalServer();
    stopSSLServer();
}

// Opens whichever server is not running and leaves a running one alone, so it may be called again.
// One open server is enough for true: with remote access off, the result rests on the local
// server.
bool ServerControl::start()
{
    trace(Q_FUNC_INFO);
    if (!(m_localThread && m_localThread->isRunning()))
        m_localOpened = openLocalServer();
    if (!(m_sslThread && m_sslThread->isRunning()))
        m_sslOpened = openSSLServer();
    return m_localOpened || m_sslOpened;
}

// Acts only on threads that still run. The object of a TLS thread that ended by itself stays until
// stopSSLServer() is called or the destructor runs.
bool ServerControl::stop()
{
    trace(Q_FUNC_INFO);
    if (m_localThread && m_localThread->isRunning()) {
        releaseLocalServer();
        m_localOpened = false;
    }
    if (m_sslThread && m_sslThread->isRunning()) {
        stopSSLServer();
        m_sslOpened = false;
    }
    return true;
}

bool ServerControl::startSSLServerOnly()
{
    if (m_sslThread && m_sslThread->isRunning())
        return m_sslOpened;
    m_sslOpened = openSSLServer();
    return m_sslOpened;
}

bool ServerControl::stopSSLServerOnly()
{
    stopSSLServer();
    m_sslOpened = false;
    return true;
}

bool ServerControl::isRunning() const
{
    return (m_localThread && m_localThread->isRunning()) || isSSLServerRunning();
}

bool ServerControl::isSSLServerRunning() const
{
    return m_sslThread && m_sslThread->isRunning();
}

// The values reach the TLS server only when openSSLServer() builds a new thread object. While one
// exists, running or ended, a new port or address waits until stopSSLServer() has deleted it.
void ServerControl::setRemoteInfo(int port, QHostAddress address)
{
    trace(Q_FUNC_INFO);
    m_port = port;
    m_address = address;
    logMessage(Q_FUNC_INFO, QStringLiteral("port %1").arg(port));
    logMessage(Q_FUNC_INFO, QStringLiteral("addr ") + address.toString());
}

// Looked at only when the TLS server is opened; turning it off does not stop one that runs.
void ServerControl::setRemoteAccept(bool accept)
{
    trace(Q_FUNC_INFO);
    m_isRemoteAccept = accept;
    logMessage(Q_FUNC_INFO, QStringLiteral("isRemoteAccept %1").arg(accept ? 1 : 0));
}

void ServerControl::setLocalInfo(QString name)
{
    trace(Q_FUNC_INFO);
    m_localName = name;
    logMessage(Q_FUNC_INFO, QStringLiteral("svrName ") + name);
}

bool ServerControl::openLocalServer()
{
    trace(Q_FUNC_INFO);
    if (!m_localThread) {
        if (m_localName.isEmpty())
            return false;
        // Made without a parent, because moveToThread() refuses an object that has one;
        // releaseLocalServer() deletes it.
        m_localThread = new LocalServerControlThread;
        m_localThread->setObjectName(m_localName == LOCAL_SOCK_SVR_NAME
                                         ? QStringLiteral("ConsoleLocal")
                                         : QStringLiteral("SearchLocal"));
        const SSLServerSettings settings = SSLServerSettings::load();
        LocalServer::Limits limits;
        limits.maxConnections = settings.maxLocalConnections;
        limits.maxConnectionsPerUser = settings.maxLocalConnectionsPerUser;
        limits.requestTimeoutMs = settings.requestTimeoutMs;
        // Consoles log on: before that, each user holds a small share, so
        // that a handful of users cannot fill the server.
        if (m_localName == LOCAL_SOCK_SVR_NAME)
            limits.maxBeforeLogonPerUser =
                std::max(1, std::min(limits.maxConnectionsPerUser, limits.maxConnections / 16));
        // With the default caps of 64 in all and 16 per user, a user may hold 64 / 16 = 4
        // connections before a logon. With a cap of 10 the division gives 0, which is raised to 1
        // so that a console can still connect.
        m_localThread->setLimits(limits);
        m_localThread->initServer(LOCAL_SERVER_NAME + m_localName);
        // The thread object now belongs to the thread it runs, so signals sent from here are
        // queued and its slots run in its own event loop, not in the caller's thread.
        m_localThread->moveToThread(m_localThread);
        connect(m_localThread, &LocalServerControlThread::serverFinished, this,
                &ServerControl::slotLocalSvrFinished);
        connect(m_localThread, &LocalServerControlThread::signalAcceptRequest, this,
                &ServerControl::slotLocalSvrReceiveData);
        connect(this, &ServerControl::signalResponceLocalServer, m_localThread,
                &LocalServerControlThread::sendResponse);
        connect(this, &ServerControl::signalResponceLocalServerStop, m_localThread,
                &LocalServerControlThread::sendResponseStop);
        connect(m_localThread, &LocalServerControlThread::signalNotiryConnectedLocalSock, this,
                &ServerControl::notifyConnectedLocalSock);
        connect(m_localThread, &LocalServerControlThread::connectionClosed, this,
                &ServerControl::connectionClosed);
        connect(this, &ServerControl::signalSetLogonConnection, m_localThread,
                &LocalServerControlThread::setLogonConnection);
        connect(this, &ServerControl::signalSetLogonAnswered, m_localThread,
                &LocalServerControlThread::setLogonAnswered);
    }
    m_localThread->start(QThread::NormalPriority);
    // The start is told here, once its thread has decided, so a server
    // that cannot listen is reported and released by its owner alone.
    if (m_localThread->waitForStart())
        return true;
    logMessage(Q_FUNC_INFO,
               QStringLiteral("[ERROR] local server %1 did not start").arg(m_localName));
    releaseLocalServer();
    return false;
}

// Builds the thread object on the first call and starts it. After a failed listen the object is
// kept, so a later call starts the same one again with the settings, address and identity it
// already has.
bool ServerControl::openSSLServer()
{
    trace(Q_FUNC_INFO);
    if (!m_isRemoteAccept) {
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("m_isRemoteAccept is false. SSL server is not opened."));
        return false;
    }
    if (!m_sslThread) {
        if (m_port < 1) {
            logMessage(Q_FUNC_INFO, QStringLiteral("SSL initialize failed."));
            return false;
        }
        m_sslThread = new SSLServerControlThread;
        m_sslThread->setSettings(SSLServerSettings::load());
        m_sslThread->setServerInfo(m_port, m_address);
        // The identity is loaded before the thread starts, so a bad certificate or key is known
        // here and the object, never started, can be deleted at once.
        if (!m_sslThread->initSSL()) {
            logMessage(Q_FUNC_INFO, QStringLiteral("SSL initialize failed."));
            delete m_sslThread;
            m_sslThread = nullptr;
            return false;
        }
        connect(m_sslThread, &SSLServerControlThread::signalAcceptRequest, this,
                &ServerControl::slotSSLSvrReceiveData);
        connect(this, &ServerControl::signalResponceSSLServer, m_sslThread,
                &SSLServerControlThread::sendResponse);
        connect(this, &ServerControl::signalResponceSSLServerStop, m_sslThread,
                &SSLServerControlThread::sendResponseDisconnect);
        connect(m_sslThread, &SSLServerControlThread::signalNotifyConnectedSSLSock, this,
                &ServerControl::notifyConnectedSSLSock);
        connect(m_sslThread, &SSLServerControlThread::connectionClosed, this,
                &ServerControl::connectionClosed);
        connect(this, &ServerControl::signalSetLogonConnection, m_sslThread,
                &SSLServerControlThread::setLogonConnection);
        connect(this, &ServerControl::signalSetLogonAnswered, m_sslThread,
                &SSLServerControlThread::setLogonAnswered);
        m_sslThread->moveToThread(m_sslThread);
    }
    m_sslThread->start(QThread::InheritPriority);

    // A listener that fails ends its thread at once; one that comes up later
    // than the checks still serves.
    QElapsedTimer elapsed;
    elapsed.start();
    // Blocks the caller in short sleeps until the listener is up, its thread has ended or the time
    // is over. False after the full time leaves the thread running.
    while (elapsed.elapsed() < LISTEN_CHECK_MS) {
        if (m_sslThread->isListening())
            return true;
        if (m_sslThread->isFinished())
            return false;
        QThread::msleep(LISTEN_CHECK_STEP_MS);
    }
    return false;
}

// Returns only when the thread has ended, since Qt aborts the program when a running QThread is
// destroyed and the callers delete it next. The first, limited wait serves only to get a slow end
// into the log.
void ServerControl::joinThread(QThread *thread)
{
    if (thread->wait(STOP_WAIT_MS))
        return;
    UIServerLog::instance()->append(
        QStringLiteral("server thread has not ended in %1 ms; waiting on").arg(STOP_WAIT_MS));
    thread->wait();
}

// Does nothing without a thread object, so the failed start, the finished signal, stop() and the
// destructor may each call it, in any order.
void ServerControl::releaseLocalServer()
{
    trace(Q_FUNC_INFO);
    if (!m_localThread)
        return;
    if (m_localThread->isRunning()) {
        // The connections are told to stop before the event loop is ended; the join then waits for
        // the thread itself.
        m_localThread->execAbort();
        m_localThread->exit(0);
        joinThread(m_localThread);
    }
    disconnect(m_localThread, nullptr, this, nullptr);
    disconnect(this, nullptr, m_localThread, nullptr);
    delete m_localThread;
    m_localThread = nullptr;
    // Its last count may not have come through before the links were cut;
    // a stale count would hide the end of the last connection.
    emit signalNotiryConnectedLocalSock(0);
}

void ServerControl::stopSSLServer()
{
    trace(Q_FUNC_INFO);
    if (!m_sslThread)
        return;
    // Cut before the abort, unlike in the local server's release, so that what the connections
    // signal while they close is no longer passed on by this object.
    disconnect(m_sslThread, nullptr, this, nullptr);
    disconnect(this, nullptr, m_sslThread, nullptr);
    if (m_sslThread->isRunning()) {
        m_sslThread->execAbort();
        m_sslThread->exit(0);
        joinThread(m_sslThread);
    }
    // Its thread has ended, so it can be deleted from here.
    delete m_sslThread;
    m_sslThread = nullptr;
    // The links were cut before its connections closed; without this the
    // last TLS count would stay and hide the end of the last connection.
    emit signalNotiryConnectedSSLSock(0);
}

// Nothing here remembers which server a request came from: the reply is offered to each running
// server, and the session key tells where it belongs.
void ServerControl::sendResponse(QString sessionKey, int commandID, QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    const QVariant id(commandID);
    // A reply queued to a server thread whose loop has ended (a TLS listener
    // that could not listen) would stay in its queue for good, with every
    // record it carries.
    if (m_localThread && m_localThread->isRunning())
        emit signalResponceLocalServer(sessionKey, id, dataList);
    if (m_sslThread && m_sslThread->isRunning())
        emit signalResponceSSLServer(sessionKey, id, dataList);
}

void ServerControl::sendResponseDisconnect(QString sessionKey, int commandID, QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    const QVariant id(commandID);
    if (m_localThread && m_localThread->isRunning())
        emit signalResponceLocalServerStop(sessionKey, id, dataList);
    if (m_sslThread && m_sslThread->isRunning())
        emit signalResponceSSLServerStop(sessionKey, id, dataList);
}

void ServerControl::setLogonConnection(QString connectionKey)
{
    emit signalSetLogonConnection(connectionKey);
}

void ServerControl::setLogonAnswered(QString connectionKey, QString account, bool refused)
{
    emit signalSetLogonAnswered(connectionKey, account, refused);
}

// The local server's signal carries no separate connection key, so the session key serves as both.
// A logon reported later under that key therefore names the local connection.
void ServerControl::slotLocalSvrReceiveData(QString sessionKey, QVariant cmd, QVariantList dataList,
                                            QHostAddress clientAddress)
{
    trace(Q_FUNC_INFO);
    emit signalAcceptRequest(sessionKey, cmd, dataList, clientAddress, sessionKey);
}

// Over TLS each request has a session key of its own, so the connection key is passed on beside it
// to tell which requests share a connection.
void ServerControl::slotSSLSvrReceiveData(QString sessionKey, QVariant cmd, QVariantList dataList,
                                          QHostAddress clientAddress, QString connectionKey)
{
    trace(Q_FUNC_INFO);
    emit signalAcceptRequest(sessionKey, cmd, dataList, clientAddress, connectionKey);
}

void ServerControl::notifyConnectedLocalSock(int count)
{
    trace(Q_FUNC_INFO);
    emit signalNotiryConnectedLocalSock(count);
}

void ServerControl::notifyConnectedSSLSock(int count)
{
    trace(Q_FUNC_INFO);
    emit signalNotiryConnectedSSLSock(count);
}

// Runs in this object's thread, not in the one that ended, which is what allows it to join that
// thread and delete its object.
void ServerControl::slotLocalSvrFinished()
{
    trace(Q_FUNC_INFO);
    releaseLocalServer();
}
