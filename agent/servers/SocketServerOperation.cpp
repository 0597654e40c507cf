#include "SocketServerOperation.h"

#include "LocalIpcNames.h"
#include "ServerThread.h"
#include "UIServerLog.h"

namespace {

using serverlog::trace;

using serverlog::logMessage;

} // namespace

SocketServerOperation::SocketServerOperation(QObject *parent) : ISocketServerOperation(parent)
{
    trace(Q_FUNC_INFO);
}

SocketServerOperation::~SocketServerOperation()
{
    trace(Q_FUNC_INFO);
    if (!m_svrThread)
        return;
    m_svrThread->quit();
    m_svrThread->wait();
    delete m_svrThread;
    m_svrThread = nullptr;
}

void SocketServerOperation::initSocketServer()
{
    trace(Q_FUNC_INFO);
    if (m_svrThread)
        return;
    m_svrThread = new ServerThread;
    m_svrThread->moveToThread(m_svrThread);
    connect(m_svrThread, &ServerThread::signalAcceptRequest, this,
            &SocketServerOperation::acceptRequest);
    connect(this, &ISocketServerOperation::signalSendResponse, m_svrThread,
            &ServerThread::sendResponseData);
    connect(this, &ISocketServerOperation::signalSendResponseDisconnect, m_svrThread,
            &ServerThread::sendResponseDataDisconnect);
    connect(m_svrThread, &ServerThread::signalDisconnectedSock, this,
            &SocketServerOperation::disconnectedSock);
    connect(m_svrThread, &ServerThread::connectionClosed, this,
            &ISocketServerOperation::connectionClosed);
    connect(this, &ISocketServerOperation::signalSetLogonConnection, m_svrThread,
            &ServerThread::setLogonConnection);
    connect(this, &ISocketServerOperation::signalSetLogonAnswered, m_svrThread,
            &ServerThread::setLogonAnswered);
}

void SocketServerOperation::startSocketServer(QString address, int port, QString localName)
{
    trace(Q_FUNC_INFO);
    logMessage(
        Q_FUNC_INFO,
        QStringLiteral("startSocketServer : %1 %2 %3").arg(address).arg(port).arg(localName));
    if (m_svrThread->isRunning())
        return;
    m_svrThread->setServerInfo(address, port, localName);
    m_svrThread->setObjectName(localName == LOCAL_SOCK_SVR_NAME ? QStringLiteral("ConsoleServer")
                                                                : QStringLiteral("SearchServer"));
    m_svrThread->start();
}

void SocketServerOperation::setRemoteAccess(bool accept)
{
    logMessage(Q_FUNC_INFO, QStringLiteral("setRemoteAccess %1").arg(accept ? 1 : 0));
    m_svrThread->setRemoteAccept(accept);
}

void SocketServerOperation::closeSocketServer()
{
    trace(Q_FUNC_INFO);
    if (m_svrThread->isRunning()) {
        m_svrThread->quit();
        logMessage(Q_FUNC_INFO, QStringLiteral("m_svrThread quit"));
    }
}

void SocketServerOperation::sendResponse(QString sessionKey, int commandID, QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    emit signalSendResponse(sessionKey, commandID, dataList);
}

void SocketServerOperation::sendResponseDisconnect(QString sessionKey, int commandID,
                                                   QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    emit signalSendResponseDisconnect(sessionKey, commandID, dataList);
}

void SocketServerOperation::restartSocketServer(QString address, int port)
{
    logMessage(Q_FUNC_INFO, QStringLiteral("restartSocketServer %1 %2").arg(address).arg(port));
    // Queued, so it runs after every reply posted before it.
    QMetaObject::invokeMethod(m_svrThread, "restartRemoteServer", Qt::QueuedConnection,
                              Q_ARG(QString, address), Q_ARG(int, port));
}

void SocketServerOperation::acceptRequest(const QString &sessionKey, const int &commandID,
                                          const QVariantList &dataList,
                                          const QHostAddress &clientAddress,
                                          const QString &connectionKey)
{
    logMessage(Q_FUNC_INFO, QStringLiteral("sessionKey %1 commandID %2 clientAddress %3")
                                .arg(sessionKey)
                                .arg(commandID)
                                .arg(clientAddress.toString()));
    emit signalAcceptRequest(sessionKey, commandID, dataList, clientAddress, connectionKey);
}

void SocketServerOperation::disconnectedSock()
{
    trace(Q_FUNC_INFO);
    emit signalDisconnectedSock();
}
