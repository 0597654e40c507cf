#pragma once

#include "ISocketServerOperation.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string>

class UIServer;

// What the UI server talks to: starts, restarts and stops one console
// server through its operation, hands each request to a member function of
// the UI server and sends each reply back with the request's command id.
class SocketServerAdpter : public QObject
{
    Q_OBJECT
public:
    using RequestCallback =
        std::function<void(const QString &sessionKey, const QVariantList &dataList)>;
    using DisconnectedCallback = std::function<void()>;
    using ConnectionClosedCallback = std::function<void(const QString &connectionKey)>;

    SocketServerAdpter(ISocketServerOperation *operation, QObject *parent = nullptr);
    ~SocketServerAdpter() override;

    void setUIServer(UIServer *server) { m_pUIServer = server; }
    void setCallback(RequestCallback callback) { m_func = std::move(callback); }
    void setCallbackDisconnected(DisconnectedCallback callback)
    {
        m_disconnectedfunc = std::move(callback);
    }

    void setCallbackConnectionClosed(ConnectionClosedCallback callback)
    {
        m_connectionClosedFunc = std::move(callback);
    }
    // The connection that holds the logon (empty: none); it alone may idle
    // and send large frames.
    void setLogonConnection(const QString &connectionKey);
    // A logon of the connection was answered (accepted or not).
    void setLogonAnswered(const QString &connectionKey, const QString &account, bool refused);
    // Like dataToUIClient, after delayMs.
    void dataToUIClientLater(const QString &sessionKey, int commandId, QVariantList dataList,
                             bool disconnect, int delayMs);

    void startSocketServer(std::string address, int port, QString localName);
    void setRemoteAccess(bool accept);
    void restartSocketServer(std::string address, int port);
    void dataToUIClient(const QString &sessionKey, QVariantList dataList, bool disconnect);
    // For a reply that comes later: the command id of the request it answers.
    void dataToUIClient(const QString &sessionKey, int commandID, QVariantList dataList,
                        bool disconnect);
    // The command id of the request being handled.
    int commandID() const { return m_commandID; }

    // The connection that carried the request being handled: the session
    // key of a local console, the connection's own key for a TLS one (a TLS
    // session key names one request only).
    QString connectionKey() const { return m_connectionKey; }
    // The peer of the request being answered; null for a local connection.
    QHostAddress clientAddress() const { return m_clientAddress; }

public slots:
    void onDataFromUIClient(QString sessionKey, int commandID, QVariantList dataList,
                            QHostAddress clientAddress, QString connectionKey);
    void disconnectedSock();

private:
    ISocketServerOperation *m_pSocketSvrOp;
    UIServer *m_pUIServer = nullptr;
    int m_commandID = 0;
    QHostAddress m_clientAddress;
    QString m_connectionKey;
    RequestCallback m_func;
    DisconnectedCallback m_disconnectedfunc;
    ConnectionClosedCallback m_connectionClosedFunc;
};
