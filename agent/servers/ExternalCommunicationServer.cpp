/*
 * Forwards calls from its owner to one ServerControl and brings that object's signals back up. A
 * request arrives in acceptRequest(), which either passes it on with an integer command id or
 * answers it at once with an empty response. Replies go down by session key through
 * sendResponse(). The two connection counts are kept apart, and only their sum decides whether the
 * loss of the last connection is reported.
 */
#include "ExternalCommunicationServer.h"

#include "ServerControl.h"
#include "UIServerLog.h"

#include <QSharedData>

// Owns the ServerControl for as long as the private record d lives. Copying is deleted because two
// records would delete the same control.
class ExternalCommunicationServer::Server : public QSharedData
{
public:
    Server() : control(new ServerControl) {}
    Server(const Server &) = delete;
    ~Server()
    {
        // A running control is stopped before it is deleted, so an owner that never called stop()
        // still shuts the servers down.
        if (control->isRunning())
            control->stop();
        delete control;
    }

    // Only the pointer is const, so code that reaches it through constData() can still call
    // methods that change the control.
    ServerControl *const control;
};

namespace {
using serverlog::logMessage;
} // namespace

ExternalCommunicationServer::ExternalCommunicationServer(QObject *parent)
    : QObject(parent), d(new Server)
{
    UIServerLog::instance()->append(QString::fromLatin1(Q_FUNC_INFO));
    // constData: the record is never copied, and a non-const access would
    // ask for a copy of a shared one.
    ServerControl *control = d.constData()->control;
    connect(control, &ServerControl::signalAcceptRequest, this,
            &ExternalCommunicationServer::acceptRequest);
    connect(control, &ServerControl::signalNotiryConnectedLocalSock, this,
            &ExternalCommunicationServer::notiryConnectedLocalSock);
    connect(control, &ServerControl::signalNotiryConnectedSSLSock, this,
            &ExternalCommunicationServer::notiryConnectedSSLSock);
    connect(control, &ServerControl::connectionClosed, this,
            &ExternalCommunicationServer::connectionClosed);
    logMessage(Q_FUNC_INFO, QStringLiteral("connectToServer"));
}

ExternalCommunicationServer::~ExternalCommunicationServer()
{
    UIServerLog::instance()->append(QString::fromLatin1(Q_FUNC_INFO));
    // The record d is destroyed after this body, and its destructor may stop the control.
    // Disconnecting first keeps signals raised by that stop from reaching an object that is
    // already being torn down.
    disconnect(d.constData()->control, nullptr, this, nullptr);
    logMessage(Q_FUNC_INFO, QStringLiteral("disconnectFromServer"));
}

void ExternalCommunicationServer::setInfo(int port, QHostAddress address)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("port %1").arg(port));
    logMessage(Q_FUNC_INFO, QStringLiteral("addr ") + address.toString());
    d.constData()->control->setRemoteInfo(port, address);
}

void ExternalCommunicationServer::setRemoteAccept(bool accept)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("isRemoteAccept %1").arg(accept ? 1 : 0));
    d.constData()->control->setRemoteAccept(accept);
}

void ExternalCommunicationServer::setLocalInfo(QString name)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("svrName ") + name);
    d.constData()->control->setLocalInfo(name);
}

bool ExternalCommunicationServer::start()
{
    ServerControl *control = d.constData()->control;
    // A control that already runs counts as success and is not started a second time.
    const bool result = control->isRunning() ? true : control->start();
    // The thread text is taken here, so traces written by setInfo() and the other setters before
    // the first start carry an empty one.
    m_threadID = UIServerLog::threadIdText();
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    return result;
}

bool ExternalCommunicationServer::stop()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    ServerControl *control = d.constData()->control;
    if (control->isRunning()) {
        control->stop();
        logMessage(Q_FUNC_INFO, QStringLiteral("stop & disconnectFromServer"));
    }
    // True is also the answer when nothing was running, so stop() can be called repeatedly.
    return true;
}

bool ExternalCommunicationServer::startSSLServerOnly()
{
    ServerControl *control = d.constData()->control;
    return control->isSSLServerRunning() ? true : control->startSSLServerOnly();
}

bool ExternalCommunicationServer::stopSSLServerOnly()
{
    return d.constData()->control->stopSSLServerOnly();
}

bool ExternalCommunicationServer::isSSLServerRunning() const
{
    return d.constData()->control->isSSLServerRunning();
}

void ExternalCommunicationServer::sendResponse(QString sessionKey, int commandID, QVariantList list)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO,
               QStringLiteral("sesstionKey %1 commandID %2").arg(sessionKey).arg(commandID));
    d.constData()->control->sendResponse(sessionKey, commandID, list);
}

void ExternalCommunicationServer::sendResponseDisconnect(QString sessionKey, int commandID,
                                                         QVariantList list)
{
    d.constData()->control->sendResponseDisconnect(sessionKey, commandID, list);
}

void ExternalCommunicationServer::setLogonConnection(QString connectionKey)
{
    d.constData()->control->setLogonConnection(connectionKey);
}

void ExternalCommunicationServer::setLogonAnswered(QString connectionKey, QString account,
                                                   bool refused)
{
    d.constData()->control->setLogonAnswered(connectionKey, account, refused);
}

void ExternalCommunicationServer::acceptRequest(QString sessionKey, QVariant request,
                                                QVariantList list, QHostAddress clientAddress,
                                                QString connectionKey)
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    logMessage(Q_FUNC_INFO, QStringLiteral("sesstionKey %1 request(commandID) %2 clientAddress %3")
                                .arg(sessionKey)
                                .arg(request.toInt())
                                .arg(clientAddress.toString()));
    // A null or invalid variant is never converted and takes the refusal path below. Otherwise
    // toInt() decides: the text "12" gives command 12, while "abc" leaves converted false.
    bool converted = false;
    int commandID = 0;
    if (!request.isNull() && request.isValid())
        commandID = request.toInt(&converted);
    if (converted) {
        emit signalAcceptSessions(sessionKey, commandID, list, clientAddress, connectionKey);
        return;
    }
    logMessage(Q_FUNC_INFO,
               QStringLiteral(
                   "[ERROR] acceptRequest is fail. sendResponse. response data list is Empty!"));
    // The refused request still gets an answer, under command id 0, and is not passed up as a
    // signal.
    sendResponse(sessionKey, 0, QVariantList());
}

void ExternalCommunicationServer::notiryConnectedLocalSock(int count)
{
    // Repeated reports of the same count stop here, so a second report of zero does not signal the
    // disconnection again. Both counts start at zero, so a first report of zero is silent too.
    if (count == m_localConnections)
        return;
    m_localConnections = count;
    chkAllDisconnectedSock();
}

void ExternalCommunicationServer::notiryConnectedSSLSock(int count)
{
    if (count == m_sslConnections)
        return;
    m_sslConnections = count;
    chkAllDisconnectedSock();
}

void ExternalCommunicationServer::chkAllDisconnectedSock()
{
    UIServerLog::instance()->trace(Q_FUNC_INFO, m_threadID);
    // With one local and one SSL connection, losing the local one leaves a sum of 1 and nothing is
    // emitted; losing the SSL one as well brings it to 0 and the signal goes out.
    if (m_localConnections + m_sslConnections <= 0)
        emit signalDisconnectedSock();
}
