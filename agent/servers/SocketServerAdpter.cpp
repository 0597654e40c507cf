#include "SocketServerAdpter.h"

#include "UIServerLog.h"

#include <QPointer>
#include <QTimer>

namespace {

using serverlog::trace;

using serverlog::logMessage;

} // namespace

SocketServerAdpter::SocketServerAdpter(ISocketServerOperation *operation, QObject *parent)
    : QObject(parent), m_pSocketSvrOp(operation)
{
    trace(Q_FUNC_INFO);
    if (!m_pSocketSvrOp)
        return;
    m_pSocketSvrOp->initSocketServer();
    connect(m_pSocketSvrOp, &ISocketServerOperation::signalAcceptRequest, this,
            &SocketServerAdpter::onDataFromUIClient);
    connect(m_pSocketSvrOp, &ISocketServerOperation::signalDisconnectedSock, this,
            &SocketServerAdpter::disconnectedSock);
    connect(m_pSocketSvrOp, &ISocketServerOperation::connectionClosed, this,
            [this](const QString &connectionKey) {
                if (m_connectionClosedFunc)
                    m_connectionClosedFunc(connectionKey);
            });
}

SocketServerAdpter::~SocketServerAdpter()
{
    trace(Q_FUNC_INFO);
    if (m_pSocketSvrOp)
        m_pSocketSvrOp->closeSocketServer();
}

void SocketServerAdpter::startSocketServer(std::string address, int port, QString localName)
{
    trace(Q_FUNC_INFO);
    if (!m_pSocketSvrOp) {
        logMessage(Q_FUNC_INFO, QStringLiteral("m_pSocketSvrOp is null"));
        return;
    }
    m_pSocketSvrOp->startSocketServer(QString::fromStdString(address), port, localName);
}

void SocketServerAdpter::setRemoteAccess(bool accept)
{
    logMessage(Q_FUNC_INFO, QStringLiteral("setRemoteAccess %1").arg(accept ? 1 : 0));
    if (m_pSocketSvrOp)
        m_pSocketSvrOp->setRemoteAccess(accept);
}

void SocketServerAdpter::restartSocketServer(std::string address, int port)
{
    if (!m_pSocketSvrOp) {
        logMessage(Q_FUNC_INFO, QStringLiteral("restartSocketServer is null"));
        return;
    }
    logMessage(
        Q_FUNC_INFO,
        QStringLiteral("restartSocketServer %1 %2").arg(QString::fromStdString(address)).arg(port));
    m_pSocketSvrOp->restartSocketServer(QString::fromStdString(address), port);
}

void SocketServerAdpter::dataToUIClient(const QString &sessionKey, QVariantList dataList,
                                        bool disconnect)
{
    dataToUIClient(sessionKey, m_commandID, std::move(dataList), disconnect);
}

void SocketServerAdpter::dataToUIClient(const QString &sessionKey, int commandID,
                                        QVariantList dataList, bool disconnect)
{
    if (!m_pSocketSvrOp) {
        logMessage(Q_FUNC_INFO, QStringLiteral("m_pSocketSvrOp is null"));
        return;
    }
    if (disconnect)
        m_pSocketSvrOp->sendResponseDisconnect(sessionKey, commandID, dataList);
    else
        m_pSocketSvrOp->sendResponse(sessionKey, commandID, dataList);
    logMessage(Q_FUNC_INFO, QStringLiteral("currentThreadID ") + UIServerLog::threadIdText());
}

void SocketServerAdpter::setLogonConnection(const QString &connectionKey)
{
    if (m_pSocketSvrOp)
        m_pSocketSvrOp->setLogonConnection(connectionKey);
}

void SocketServerAdpter::setLogonAnswered(const QString &connectionKey, const QString &account,
                                          bool refused)
{
    if (m_pSocketSvrOp)
        m_pSocketSvrOp->setLogonAnswered(connectionKey, account, refused);
}

void SocketServerAdpter::dataToUIClientLater(const QString &sessionKey, int commandId,
                                             QVariantList dataList, bool disconnect, int delayMs)
{
    if (!m_pSocketSvrOp)
        return;
    QPointer<ISocketServerOperation> operation(m_pSocketSvrOp);
    QTimer::singleShot(qMax(0, delayMs), this,
                       [operation, sessionKey, dataList, disconnect, commandId] {
                           if (!operation)
                               return;
                           if (disconnect)
                               operation->sendResponseDisconnect(sessionKey, commandId, dataList);
                           else
                               operation->sendResponse(sessionKey, commandId, dataList);
                       });
}

void SocketServerAdpter::onDataFromUIClient(QString sessionKey, int commandID,
                                            QVariantList dataList, QHostAddress clientAddress,
                                            QString connectionKey)
{
    trace(Q_FUNC_INFO);
    m_commandID = commandID;
    m_clientAddress = clientAddress;
    m_connectionKey = connectionKey;
    logMessage(Q_FUNC_INFO, QStringLiteral("sessionKey=%1 m_commandID=%2 m_clientAddress=%3")
                                .arg(sessionKey)
                                .arg(m_commandID)
                                .arg(m_clientAddress.toString()));
    if (!m_func) {
        logMessage(Q_FUNC_INFO, QStringLiteral("m_pUIServer is NULL or m_func is NULL"));
        return;
    }
    m_func(sessionKey, dataList);
}

void SocketServerAdpter::disconnectedSock()
{
    trace(Q_FUNC_INFO);
    if (!m_disconnectedfunc) {
        logMessage(Q_FUNC_INFO,
                   QStringLiteral("m_pUIServer is NULL or m_disconnectedfunc is NULL"));
        return;
    }
    m_disconnectedfunc();
}
