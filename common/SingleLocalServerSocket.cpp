#include "SingleLocalServerSocket.h"

#include <QLocalSocket>

SingleLocalServerSocket::SingleLocalServerSocket(QLocalSocket *socket, QObject *parent)
    : QObject(parent), localSocket(socket)
{
    if (localSocket)
        localSocket->setParent(this);
}

SingleLocalServerSocket::~SingleLocalServerSocket()
{
    exit();
}

void SingleLocalServerSocket::exit()
{
    if (!localSocket)
        return;
    localSocket->disconnect();
    // Whatever was written has reached the peer's receive queue already;
    // aborting only drops our descriptor.
    localSocket->abort();
    localSocket->close();
    // Closing may happen inside one of the socket's own signals.
    localSocket->setParent(nullptr);
    localSocket->deleteLater();
    localSocket = nullptr;
}
