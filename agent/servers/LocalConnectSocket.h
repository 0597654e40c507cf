#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One accepted console connection: the socket and the endpoint that accepted
// it, which owns the socket. Its signals carry the connection key.
class LocalConnectSocket : public QObject
{
    Q_OBJECT
public:
    LocalConnectSocket(QLocalSocket *socket, QLocalServer *listener, QObject *parent = nullptr);
    ~LocalConnectSocket() override;

    QLocalSocket *socket() const { return m_socket; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

    // Aborts and forgets the socket and closes and releases its endpoint.
    void exit();

signals:
    void readyRead(QString socketKey);
    void disconnected(QString socketKey);

private slots:
    void receiveSocket();
    void closeSocket();

private:
    QLocalSocket *m_socket;
    QLocalServer *m_listener;
    QString m_key;
};
