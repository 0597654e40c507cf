/*
 * Puts a LocalServer behind a QThread and relays requests, replies and state between it and the
 * rest of the agent. initServer() has to come before the thread is started, since it creates and
 * wires the server that run() starts. run() leaves the outcome in startResult for waitForStart()
 * and enters the event loop only if the server is up. Requests leave as signalAcceptRequest with a
 * session key, and sendResponse() takes the answer back under that key. lock guards initialised,
 * startLock guards startResult.
 */
#include "LocalServerControlThread.h"

#include "LocalServer.h"
#include "UIServerLog.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QReadLocker>
#include <QWriteLocker>

LocalServerControlThread::LocalServerControlThread(QObject *parent)
    : QThread(parent), threadIdText(UIServerLog::threadIdText())
{
    // Queued connections can carry the address in signalAcceptRequest only if its type is
    // registered.
    qRegisterMetaType<QHostAddress>("QHostAddress");
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
}

LocalServerControlThread::~LocalServerControlThread()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
}

void LocalServerControlThread::initServer(const QString &name)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    {
        QReadLocker locker(&lock);
        // A repeated call changes nothing, not even the name. run() clears the flag at its end,
        // after which a new server can be set up.
        if (initialised)
            return;
    }
    server = new LocalServer(this);
    server->setServerName(name);
    // The server keeps its own copies of timing and limits, so both have to be set before this
    // call.
    server->setReadTiming(readTiming);
    server->setLimits(limits);
    connect(server, &LocalServer::connectionClosed, this,
            &LocalServerControlThread::connectionClosed);
    connect(this, &QThread::finished, server, &QObject::deleteLater);
    connect(server, &LocalServer::stop, this, &LocalServerControlThread::slotFinished);
    connect(server, &LocalServer::receiveData, this, &LocalServerControlThread::acceptRequest);
    connect(server, &LocalServer::errorData, this, &LocalServerControlThread::slotErrorData);
    connect(server, &LocalServer::signalDisconnectedLocalSock, this,
            &LocalServerControlThread::disconnectedLocalSock);
    connect(server, &LocalServer::signalNotiryConnectedLocalSock, this,
            &LocalServerControlThread::notifyConnectedLocalSock);
    // Set last, so that a run() that sees the flag finds the server fully wired.
    QWriteLocker locker(&lock);
    initialised = true;
}

void LocalServerControlThread::run()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    bool ready;
    {
        QReadLocker locker(&lock);
        ready = initialised;
    }
    // Without an earlier initServer() the start counts as failed, and the thread ends without an
    // event loop.
    const bool up = ready && server->start();
    {
        QMutexLocker started(&startLock);
        // 1 is up, -1 is failed, 0 is undecided. The value stays until it is read, so a waiter
        // that arrives after wakeAll() still gets it.
        startResult = up ? 1 : -1;
    }
    startDecided.wakeAll();
    if (up)
        exec();
    // Connections closed during the last events are released here, before
    // the thread that owns them ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWriteLocker locker(&lock);
    initialised = false;
}

bool LocalServerControlThread::waitForStart()
{
    QMutexLocker locker(&startLock);
    // Nothing wakes the waiter when the thread merely ends, so it looks at isFinished() every 100
    // ms.
    while (startResult == 0 && !isFinished())
        startDecided.wait(&startLock, 100);
    const bool up = startResult == 1;
    // Uses the result up, so that the next start is waited for afresh. Call this once per start: a
    // second call would block for as long as the thread runs.
    startResult = 0;
    return up;
}

void LocalServerControlThread::setLogonConnection(QString sessionKey)
{
    if (server)
        server->setLogonConnection(sessionKey);
}

void LocalServerControlThread::setLogonAnswered(QString sessionKey, QString account, bool refused)
{
    if (server)
        server->setLogonAnswered(sessionKey, account, refused);
}

void LocalServerControlThread::execAbort()
{
    // Only raises the stop flag. Open connections stay until LocalServer::exit() runs.
    if (server)
        server->requestStop();
}

bool LocalServerControlThread::sendResponse(QString sessionKey, QVariant commandID,
                                            QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    return server && server->responseData(sessionKey, commandID, dataList);
}

bool LocalServerControlThread::sendResponseStop(QString sessionKey, QVariant commandID,
                                                QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // False only when there is no server; a key that is already gone still gives true.
    return server && server->responseDataStop(sessionKey, commandID, dataList);
}

void LocalServerControlThread::acceptRequest(QString sessionKey, QVariant cmd,
                                             QVariantList dataList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    UIServerLog::instance()->message(Q_FUNC_INFO, QStringLiteral("cmd %1").arg(cmd.toString()));
    // A local socket has no network address, so the loopback one fills the place in the signal.
    emit signalAcceptRequest(sessionKey, cmd, dataList, QHostAddress(QHostAddress::LocalHost));
}

void LocalServerControlThread::slotErrorData(QString msg, QString data)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    UIServerLog::instance()->message(
        Q_FUNC_INFO, QStringLiteral("slotErrorData msg  : %1").arg(msg) + QLatin1Char(' ') +
                         QStringLiteral("slotErrorData data : %1").arg(data));
    // An error ends like an ordinary stop: receivers of serverFinished() get no reason, which is
    // only in the log.
    slotFinished();
}

void LocalServerControlThread::slotFinished()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // Does not end the thread: run() stays in exec() until the thread is told to quit.
    emit serverFinished();
}

void LocalServerControlThread::disconnectedLocalSock()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    // Comes when closeSocket() removes the last connection. A shutdown through LocalServer::exit()
    // shows as a count of 0 instead.
    emit signalDisconnectedLocalSock();
}

void LocalServerControlThread::notifyConnectedLocalSock(int count)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    emit signalNotiryConnectedLocalSock(count);
}
