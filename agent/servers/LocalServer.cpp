#include "LocalServer.h"

#include "CommonDirUtils.h"
#include "LocalConnectSocket.h"
#include "LocalIpcNames.h"
#include "UIServerLog.h"

#include <QDateTime>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>

namespace {
void logMessage(const char *signature, const QString &text)
{
    UIServerLog::instance()->message(signature, text);
}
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
    return MAC_TEMPORARY() + serverName;
}

QString LocalServer::createClientSockKey(qintptr descriptor) const
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    return QStringLiteral("Local_%1_%2")
        .arg(quint32(descriptor))
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

bool LocalServer::start()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    if (started) {
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] Socket Server is already opened. "));
        return false;
    }
    started = true;
    stopping.store(false);
    QString dir = MAC_TEMPORARY();
    dir.chop(1);
    CommonDirUtils::instance()->createDir(dir.toStdString());
    if (connectServer())
        return true;
    const QString error = m_localsvr ? m_localsvr->errorString() : QString();
    logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] m_localsvr is not listen. error ") + error);
    emit errorData(error, QString());
    emit stop();
    return false;
}

bool LocalServer::connectServer()
{
    if (!started || stopping.load())
        return false;
    m_localsvr = new QLocalServer(this);
    // Consoles run as any local user.
    m_localsvr->setSocketOptions(QLocalServer::WorldAccessOption);
    bool listening = m_localsvr->listen(fullServerName());
    if (!listening && m_localsvr->serverError() == QAbstractSocket::AddressInUseError) {
        // A socket file that nobody answers on was left by a process that
        // ended; a live server keeps its name.
        QLocalSocket probe;
        probe.connectToServer(fullServerName());
        const bool live = probe.waitForConnected(1000);
        probe.abort();
        if (!live) {
            QLocalServer::removeServer(fullServerName());
            listening = m_localsvr->listen(fullServerName());
        }
    }
    if (listening)
        connect(m_localsvr, &QLocalServer::newConnection, this, &LocalServer::receiveNewConnection);
    return listening;
}

void LocalServer::receiveNewConnection()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    if (!m_localsvr)
        return;
    QLocalSocket *socket = m_localsvr->nextPendingConnection();
    if (!socket)
        return;
    // The connection takes the endpoint that accepted it; a new one listens.
    QLocalServer *listener = m_localsvr;
    listener->close();
    disconnect(listener, &QLocalServer::newConnection, this, &LocalServer::receiveNewConnection);
    m_localsvr = nullptr;

    auto *connection = new LocalConnectSocket(socket, listener, this);
    const QString key = createClientSockKey(socket->socketDescriptor());
    connection->setKey(key);
    delete connections.value(key); // a key is unique unless the clock went back
    connections.insert(key, connection);
    emit signalNotiryConnectedLocalSock(connections.size());
    enableReading(connection);
    connect(connection, &LocalConnectSocket::disconnected, this, &LocalServer::closeSocket);

    if (!connectServer()) {
        emit errorData(m_localsvr ? m_localsvr->errorString() : QString(), QString());
        emit stop();
    }
}

void LocalServer::enableReading(LocalConnectSocket *connection)
{
    connect(connection, &LocalConnectSocket::readyRead, this, &LocalServer::receiveSocket,
            Qt::UniqueConnection);
}

void LocalServer::receiveSocket(QString socketKey)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    LocalConnectSocket *connection = connections.value(socketKey);
    if (!connection || !connection->socket())
        return;
    disconnect(connection, &LocalConnectSocket::readyRead, this, &LocalServer::receiveSocket);
    // The console may close while the rest of the frame is awaited: the
    // connection is released only after the read has returned.
    disconnect(connection, &LocalConnectSocket::disconnected, this, &LocalServer::closeSocket);

    QLocalSocket *socket = connection->socket();
    QVariant commandId;
    QVariantList list;
    const ConsoleLinkFrame::Outcome outcome =
        ConsoleLinkFrame::read(socket, stopping, &commandId, &list, readTiming);

    if (socket->state() != QLocalSocket::ConnectedState) {
        closeSocket(socketKey);
        return;
    }
    connect(connection, &LocalConnectSocket::disconnected, this, &LocalServer::closeSocket);

    switch (outcome) {
    case ConsoleLinkFrame::Outcome::Complete:
        emit receiveData(socketKey, commandId, list);
        break;
    case ConsoleLinkFrame::Outcome::TooShort:
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("[ERROR] receive is failed. error ") + exitResponse.toString());
        responseData(connection, exitResponse, QVariantList());
        break;
    case ConsoleLinkFrame::Outcome::TimedOut:
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] receive is timeout."));
        responseData(connection, exitResponse, QVariantList());
        break;
    case ConsoleLinkFrame::Outcome::Refused:
        // Nothing of a frame that was refused can be trusted, not even where
        // the next one would begin.
        logMessage(Q_FUNC_INFO, QStringLiteral("[ERROR] receive is refused."));
        responseData(connection, exitResponse, QVariantList());
        closeSocket(socketKey);
        break;
    case ConsoleLinkFrame::Outcome::Stopped:
        break;
    }
}

bool LocalServer::responseData(LocalConnectSocket *connection, const QVariant &respMsg,
                               const QVariantList &respList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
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
    enableReading(connection);
    return true;
}

bool LocalServer::responseDataStop(QString socketKey, QVariant respMsg, QVariantList respList)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    if (responseData(connections.value(socketKey), respMsg, respList))
        closeSocket(socketKey);
    return true;
}

void LocalServer::closeSocket(QString socketKey)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    LocalConnectSocket *connection = connections.take(socketKey);
    if (!connection)
        return;
    disconnect(connection, nullptr, this, nullptr);
    connection->exit();
    delete connection;
    emit signalNotiryConnectedLocalSock(connections.size());
    if (connections.isEmpty())
        emit signalDisconnectedLocalSock();
}

void LocalServer::exit()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, threadIdText);
    QMutexLocker locker(&lock);
    stopping.store(true);
    if (!m_localsvr)
        return;
    disconnect(m_localsvr, &QLocalServer::newConnection, this, &LocalServer::receiveNewConnection);
    const QMap<QString, LocalConnectSocket *> open = connections;
    connections.clear();
    for (LocalConnectSocket *connection : open) {
        disconnect(connection, nullptr, this, nullptr);
        responseData(connection, exitResponse, QVariantList());
        delete connection;
    }
    emit signalNotiryConnectedLocalSock(connections.size());
    m_localsvr->close();
    delete m_localsvr;
    m_localsvr = nullptr;
    started = false;
    emit stop();
}
