#pragma once

#include "RemoteAgentError.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class QUdpSocket;

// Hears the browse masters' notices on the UDP port and reports each valid
// one's sender, unless that sender has failed this agent too often: the
// ignore table counts the failed registrations and list fetches per
// address. Lives in a thread of its own; the table is also changed from the
// main thread, so it has a lock.
class AgentUDPServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int BUFFER_SIZE = 4096;

    AgentUDPServer(quint16 port, int limitRegisterFailed, QObject *parent = nullptr);

    // Whether the port is bound; safe to ask from any thread.
    bool isListening() const { return m_listening.load(); }

    // The failure count of address (0 when it has none).
    qint32 ignoreCount(const QString &address) const;

signals:
    void receivedNotification(QString host);

public slots:
    // 0 listening, -1281 already listening, -771 the port could not be bound
    // (the socket is dropped then, so a later call tries again).
    RemoteAgentError invoke();
    void stop();
    void processReceived();
    void registerIgnore(QString address);
    void unregisterIgnore(QString address);

private:
    QUdpSocket *m_socket = nullptr;
    std::atomic<bool> m_listening{false};
    quint16 m_port;
    int m_limitRegisterFailed;
    mutable QMutex m_ignoreLock;
    QMap<QString, qint32> m_ignore;
};
