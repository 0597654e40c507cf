#pragma once

#include <QObject>

class QLocalSocket;

// One accepted connection of a SingleLocalServer, held from its acceptance
// until its reply has been written. Owns the socket.
class SingleLocalServerSocket : public QObject
{
    Q_OBJECT
public:
    SingleLocalServerSocket(QLocalSocket *socket, QObject *parent = nullptr);
    ~SingleLocalServerSocket() override;

    QLocalSocket *socket() const { return localSocket; }

    // Closes the connection and forgets the socket.
    void exit();

private:
    QLocalSocket *localSocket = nullptr;
};
