#pragma once

#include <QTcpServer>

// A listener that hands out the accepted descriptor instead of a socket, so
// the TLS socket is made in the thread that serves the connection.
class CustomedTCPServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit CustomedTCPServer(QObject *parent = nullptr);

signals:
    void ConnectedDescriptor(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override;
};
