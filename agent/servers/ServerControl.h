#pragma once

#include "LocalServerControlThread.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class SSLServerControlThread;

// Opens and closes the two console servers of one socket-server thread: the
// local one always, the TLS one only while remote access is allowed. Replies
// go to both; the one that knows the session key writes it.
class ServerControl : public QObject
{
    Q_OBJECT
public:
    // How long a server thread is given to end before it is waited for
    // without limit; it is never destroyed while it runs.
    static constexpr int STOP_WAIT_MS = 2000;
    static constexpr int LISTEN_CHECK_MS = 10000;
    static constexpr int LISTEN_CHECK_STEP_MS = 20;

    explicit ServerControl(QObject *parent = nullptr);
    ~ServerControl() override;

    bool start();
    bool stop();
    bool startSSLServerOnly();
    bool stopSSLServerOnly();
    bool isRunning() const;
    bool isSSLServerRunning() const;

    void setRemoteInfo(int port, QHostAddress address);
    void setRemoteAccept(bool accept);
    void setLocalInfo(QString name);

    void sendResponse(QString sessionKey, int commandID, QVariantList dataList);
    void sendResponseDisconnect(QString sessionKey, int commandID, QVariantList dataList);
    // The connection the logon belongs to (a local session key or a TLS
    // connection key); empty when none.
    void setLogonConnection(QString connectionKey);
    // A logon of the connection was answered, accepted or not; refused
    // for a failed one (not for another console's logon).
    void setLogonAnswered(QString connectionKey, QString account, bool refused);

signals:
    // connectionKey names the connection that carried the request: the
    // session key itself for a local console, the connection thread's key
    // for a TLS one.
    void signalAcceptRequest(QString sessionKey, QVariant commandID, QVariantList dataList,
                             QHostAddress clientAddress, QString connectionKey);
    void signalResponceLocalServer(QString sessionKey, QVariant commandID, QVariantList dataList);
    void signalResponceLocalServerStop(QString sessionKey, QVariant commandID,
                                       QVariantList dataList);
    void signalResponceSSLServer(QString sessionKey, QVariant commandID, QVariantList dataList);
    void signalResponceSSLServerStop(QString sessionKey, QVariant commandID, QVariantList dataList);
    void signalNotiryConnectedLocalSock(int count);
    void signalNotiryConnectedSSLSock(int count);
    void signalSetLogonConnection(QString connectionKey);
    void signalSetLogonAnswered(QString connectionKey, QString account, bool refused);
    void connectionClosed(QString connectionKey);

private slots:
    void slotLocalSvrReceiveData(QString sessionKey, QVariant cmd, QVariantList dataList,
                                 QHostAddress clientAddress);
    void slotSSLSvrReceiveData(QString sessionKey, QVariant cmd, QVariantList dataList,
                               QHostAddress clientAddress, QString connectionKey);
    void notifyConnectedLocalSock(int count);
    void notifyConnectedSSLSock(int count);
    void slotLocalSvrFinished();

private:
    bool openLocalServer();
    bool openSSLServer();
    void releaseLocalServer();
    void stopSSLServer();
    static void joinThread(QThread *thread);

    QHostAddress m_address{QHostAddress::Any};
    int m_port = -1;
    bool m_isRemoteAccept = false;
    bool m_localOpened = false;
    bool m_sslOpened = false;
    LocalServerControlThread *m_localThread = nullptr;
    QString m_localName;
    SSLServerControlThread *m_sslThread = nullptr;
};
