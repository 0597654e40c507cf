#pragma once

#include "ISocketServerOperation.h"

class ServerThread;

// The main thread's side of one console server: owns its server thread and
// turns calls into queued signals towards it, and its signals back into
// signals on the main thread.
class SocketServerOperation : public ISocketServerOperation
{
    Q_OBJECT
public:
    explicit SocketServerOperation(QObject *parent = nullptr);
    ~SocketServerOperation() override;

    void initSocketServer() override;
    void startSocketServer(QString address, int port, QString localName) override;
    void setRemoteAccess(bool accept) override;
    void closeSocketServer() override;
    void sendResponse(QString sessionKey, int commandID, QVariantList dataList) override;
    void sendResponseDisconnect(QString sessionKey, int commandID, QVariantList dataList) override;
    void restartSocketServer(QString address, int port) override;

public slots:
    void acceptRequest(const QString &sessionKey, const int &commandID,
                       const QVariantList &dataList, const QHostAddress &clientAddress,
                       const QString &connectionKey) override;
    void disconnectedSock();

private:
    ServerThread *m_svrThread = nullptr;
};
