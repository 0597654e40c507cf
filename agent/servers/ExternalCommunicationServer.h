#pragma once

#include "LocalServerControlThread.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

class ServerControl;

// The front of the console servers of one socket-server thread: turns each
// request's command id into an integer, refuses one that is none, routes
// replies down by session key and reports when no console connection is
// left on either server.
class ExternalCommunicationServer : public QObject
{
    Q_OBJECT
public:
    explicit ExternalCommunicationServer(QObject *parent = nullptr);
    ~ExternalCommunicationServer() override;

    void setInfo(int port, QHostAddress address);
    void setRemoteAccept(bool accept);
    void setLocalInfo(QString name);
    bool start();
    bool stop();
    bool startSSLServerOnly();
    bool stopSSLServerOnly();
    bool isSSLServerRunning() const;

    void sendResponse(QString sessionKey, int commandID, QVariantList list);
    void sendResponseDisconnect(QString sessionKey, int commandID, QVariantList list);
    void setLogonConnection(QString connectionKey);
    void setLogonAnswered(QString connectionKey, QString account, bool refused);

signals:
    void signalAcceptSessions(QString sessionKey, int commandID, QVariantList list,
                              QHostAddress clientAddress, QString connectionKey);
    void signalDisconnectedSock();
    void connectionClosed(QString connectionKey);

private slots:
    void acceptRequest(QString sessionKey, QVariant request, QVariantList list,
                       QHostAddress clientAddress, QString connectionKey);
    void notiryConnectedLocalSock(int count);
    void notiryConnectedSSLSock(int count);
    void chkAllDisconnectedSock();

private:
    class Server;
    QSharedDataPointer<Server> d;
    QString m_threadID;
    int m_localConnections = 0;
    int m_sslConnections = 0;
};
