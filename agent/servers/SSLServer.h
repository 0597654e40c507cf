#pragma once

#include <QTcpServer>

// The listener of the TLS console server. It only hands every accepted
// socket handle on; the connection thread takes it over.
class SSLServer : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

signals:
    void signalAcceptNewConnection(int handle);

protected:
    void incomingConnection(qintptr handle) override;
};
