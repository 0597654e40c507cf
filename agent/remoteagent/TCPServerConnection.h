#pragma once

#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QThread>

#include <atomic>
#include <functional>

class AgentRecordSet;
class SelfAgentRecordBuilder;

// Serves one accepted agent connection in a thread of its own: the TLS
// handshake (the peer must present a certificate of the installation's
// authority), one request, one reply, then the connection is closed.
class TCPServerConnection : public QThread
{
    Q_OBJECT
public:
    // The server's socket, made and used only inside run().
    class CustomedSSLSocket : public QSslSocket
    {
    public:
        CustomedSSLSocket();
        ~CustomedSSLSocket() override;
    };

    static constexpr int MAX_REQUEST_SIZE = 4096;

    TCPServerConnection(qintptr descriptor, AgentRecordSet &agentList,
                        SelfAgentRecordBuilder &builder, const QSslConfiguration &configuration,
                        QObject *parent = nullptr);

    // Makes the waits of run() give up at once; safe from any thread.
    void requestStop() { m_stop.store(true); }

signals:
    void finished(TCPServerConnection *connection);

protected:
    void run() override;

private slots:
    void processReceived();
    void processSSLError(const QList<QSslError> &errors);

private:
    // Calls wait(slice) in short slices until it returns true, the socket is
    // gone, ms have passed or a stop was requested.
    bool waitSliced(int ms, const std::function<bool(int)> &wait);
    void writeReply(const QByteArray &reply);
    void closeSocket();

    qintptr m_descriptor;
    AgentRecordSet &m_agentList;
    SelfAgentRecordBuilder &m_builder;
    QSslConfiguration m_configuration;
    CustomedSSLSocket *m_socket = nullptr;
    std::atomic<bool> m_stop{false};
};
