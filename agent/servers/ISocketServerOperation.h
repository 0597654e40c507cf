#pragma once

#include "LocalServerControlThread.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QVariantList>

// What the UI server's adapters need of a console server that runs on a
// thread of its own: start, restart and close it, and carry requests up and
// replies down.
class ISocketServerOperation : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void initSocketServer() = 0;
    virtual void startSocketServer(QString address, int port, QString localName) = 0;
    virtual void setRemoteAccess(bool accept) = 0;
    virtual void closeSocketServer() = 0;
    virtual void sendResponse(QString sessionKey, int commandID, QVariantList dataList) = 0;
    virtual void sendResponseDisconnect(QString sessionKey, int commandID,
                                        QVariantList dataList) = 0;
    virtual void restartSocketServer(QString address, int port) = 0;
    // Tells the servers which connection holds the logon (empty: none).
    void setLogonConnection(const QString &connectionKey)
    {
        emit signalSetLogonConnection(connectionKey);
    }
    // Tells the servers that a logon sent over the connection was answered:
    // account is the one it logged on as, empty when it was not accepted;
    // refused when it failed (a wrong password), not when another console
    // held the logon. Without a logon the connection has had its answer.
    void setLogonAnswered(const QString &connectionKey, const QString &account, bool refused)
    {
        emit signalSetLogonAnswered(connectionKey, account, refused);
    }

public slots:
    virtual void acceptRequest(const QString &sessionKey, const int &commandID,
                               const QVariantList &dataList, const QHostAddress &clientAddress,
                               const QString &connectionKey) = 0;

signals:
    void signalSendResponse(QString sessionKey, int commandID, QVariantList dataList);
    void signalSendResponseDisconnect(QString sessionKey, int commandID, QVariantList dataList);
    void signalAcceptRequest(QString sessionKey, int commandID, QVariantList dataList,
                             QHostAddress clientAddress, QString connectionKey);
    void signalDisconnectedSock();
    void signalSetLogonConnection(QString connectionKey);
    void signalSetLogonAnswered(QString connectionKey, QString account, bool refused);
    // One console connection has closed; its key as the requests carried it.
    void connectionClosed(QString connectionKey);
};
