/*
 * Runs one ExternalCommunicationServer in a thread's own event loop and passes calls and signals
 * between it and the rest of the program. The setters store values that openServer hands to the
 * server once run starts; the server's signals are emitted again as this object's own. Slots that
 * need the server do nothing while m_server is null, which is the case before run opens it and
 * after run ends.
 */
#include "ServerThread.h"

#include "ExternalCommunicationServer.h"
#include "UIServerLog.h"

namespace {
using serverlog::trace;
} // namespace

ServerThread::ServerThread(QObject *parent) : QThread(parent)
{
    trace(Q_FUNC_INFO);
    // Queued connections that carry this type look it up by name.
    qRegisterMetaType<QHostAddress>("QHostAddress");
}

ServerThread::~ServerThread()
{
    trace(Q_FUNC_INFO);
}

void ServerThread::setServerInfo(QString address, int port, QString localName)
{
    trace(Q_FUNC_INFO);
    m_address = address;
    m_port = port;
    m_localName = localName;
}

void ServerThread::setRemoteAccept(const bool &accept)
{
    trace(Q_FUNC_INFO);
    // Atomic, so another thread may set it while openServer or restartRemoteServer reads it.
    m_remoteAccept.store(accept);
}

void ServerThread::run()
{
    trace(Q_FUNC_INFO);
    // A failed start skips the event loop, but the server object exists by then and is still
    // stopped and deleted below.
    if (openServer())
        exec();
    if (m_server) {
        m_server->stop();
        disconnect(m_server, nullptr, this, nullptr);
        // Created in this thread and ending with it.
        delete m_server;
        m_server = nullptr;
    }
}

bool ServerThread::openServer()
{
    trace(Q_FUNC_INFO);
    if (m_server)
        return false;
    // Created inside run, so it belongs to the thread whose loop serves it. It has no parent; run
    // deletes it.
    m_server = new ExternalCommunicationServer;
    m_server->setInfo(m_port, QHostAddress(m_address));
    m_server->setLocalInfo(m_localName);
    m_server->setRemoteAccept(m_remoteAccept.load());
    connect(m_server, &ExternalCommunicationServer::signalAcceptSessions, this,
            &ServerThread::acceptRequest);
    connect(m_server, &ExternalCommunicationServer::signalDisconnectedSock, this,
            &ServerThread::disconnectedSock);
    connect(m_server, &ExternalCommunicationServer::connectionClosed, this,
            &ServerThread::connectionClosed);
    return m_server->start();
}

void ServerThread::restartRemoteServer(QString addr, int port)
{
    trace(Q_FUNC_INFO);
    if (!m_server)
        return;
    // The old listener ends first, and the new accept flag, port and address are set before the
    // next one starts with them.
    m_server->stopSSLServerOnly();
    m_address = addr;
    m_port = port;
    m_server->setRemoteAccept(m_remoteAccept.load());
    m_server->setInfo(port, QHostAddress(addr));
    m_server->startSSLServerOnly();
}

void ServerThread::sendResponseData(QString sessionKey, int cmdID, QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    if (m_server)
        m_server->sendResponse(sessionKey, cmdID, dataList);
}

void ServerThread::sendResponseDataDisconnect(QString sessionKey, int cmdID, QVariantList dataList)
{
    trace(Q_FUNC_INFO);
    if (m_server)
        m_server->sendResponseDisconnect(sessionKey, cmdID, dataList);
}

void ServerThread::acceptRequest(QString sessionKey, int commandID, QVariantList dataList,
                                 QHostAddress clientAddress, QString connectionKey)
{
    emit signalAcceptRequest(sessionKey, commandID, dataList, clientAddress, connectionKey);
}

void ServerThread::setLogonConnection(QString connectionKey)
{
    if (m_server)
        m_server->setLogonConnection(connectionKey);
}

void ServerThread::setLogonAnswered(QString connectionKey, QString account, bool refused)
{
    if (m_server)
        m_server->setLogonAnswered(connectionKey, account, refused);
}

void ServerThread::disconnectedSock()
{
    emit signalDisconnectedSock();
}
