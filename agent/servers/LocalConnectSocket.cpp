#include "LocalConnectSocket.h"

#include <QLocalServer>
#include <QLocalSocket>

LocalConnectSocket::LocalConnectSocket(QLocalSocket *socket, QLocalServer *listener,
                                       QObject *parent)
    : QObject(parent), m_socket(socket), m_listener(listener)
{
    if (m_socket) {
        connect(m_socket, &QLocalSocket::readyRead, this, &LocalConnectSocket::receiveSocket);
        connect(m_socket, &QLocalSocket::disconnected, this, &LocalConnectSocket::closeSocket);
    }
}

LocalConnectSocket::~LocalConnectSocket()
{
    exit();
}

void LocalConnectSocket::exit()
{
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        m_socket->close();
        m_socket = nullptr;
    }
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
}

void LocalConnectSocket::receiveSocket()
{
    emit readyRead(m_key);
}

void LocalConnectSocket::closeSocket()
{
    emit disconnected(m_key);
}
