#pragma once

#include "LocalServerControlThread.h"

#include <QHostAddress>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <atomic>

class ExternalCommunicationServer;

// The socket-server thread: creates, owns and runs one
// ExternalCommunicationServer in its own event loop. The object is moved
// into the thread it runs; the main thread reaches it by queued calls.
class ServerThread : public QThread
{
    Q_OBJECT
public:
    explicit ServerThread(QObject *parent = nullptr);
    ~ServerThread() override;

    // Before start.
    void setServerInfo(QString address, int port, QString localName);
    // Takes effect at the next open or restart.
    void setRemoteAccept(const bool &accept);

signals:
    void signalAcceptRequest(QString sessionKey, int commandID, QVariantList dataList,
                             QHostAddress clientAddress, QString connectionKey);
    void signalDisconnectedSock();
    void connectionClosed(QString connectionKey);

public slots:
    void sendResponseData(QString sessionKey, int cmdID, QVariantList dataList);
    void sendResponseDataDisconnect(QString sessionKey, int cmdID, QVariantList dataList);
    // Restarts the TLS listener alone; local consoles stay connected.
    void restartRemoteServer(QString addr, int port);
    void acceptRequest(QString sessionKey, int commandID, QVariantList dataList,
                       QHostAddress clientAddress, QString connectionKey);
    void disconnectedSock();
    void setLogonConnection(QString connectionKey);
    void setLogonAnswered(QString connectionKey, QString account, bool refused);

protected:
    void run() override;

private:
    bool openServer();

    ExternalCommunicationServer *m_server = nullptr;
    QString m_address;
    int m_port = -1;
    QString m_localName;
    std::atomic<bool> m_remoteAccept{false};
};
