#pragma once

#include "RemoteAgentError.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

// Sends the browse master's notice, one datagram per call, from a socket
// that exists only for that send.
class AgentUDPClient : public QObject
{
    Q_OBJECT
public:
    static const QByteArray NOTIFICATION;

    // source null: the system picks the sending address.
    AgentUDPClient(const QHostAddress &broadcast, quint16 port,
                   const QHostAddress &source = QHostAddress(), QObject *parent = nullptr);

public slots:
    // Whether the datagram left is not examined; always 0.
    RemoteAgentError notifyBrowseMaster();

private:
    QHostAddress m_broadcast;
    quint16 m_port;
    QHostAddress m_source;
};
