#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class CustomSSLSocket;

// The console's link to an agent on another machine: one persistent TLS
// connection (TLS 1.2 or later, the agent's certificate pinned), one request
// frame out and one reply frame back per exchange. All waits block the
// calling thread. Results are the console's result codes.
class SSLClient : public QObject
{
    Q_OBJECT
public:
    SSLClient(const QHostAddress &address, int port, int timeout, QObject *parent = nullptr);
    ~SSLClient() override;

    int connectToServer();
    // The certificate of the last connect that was refused for it (result
    // RETURN_ERR_UNTRUSTED_CERTIFICATE); null otherwise.
    QSslCertificate refusedCertificate() const { return m_refused; }
    // Both outputs are required.
    int sendRequest(QVariant commandId, QVariantList request, QVariant *replyCommandId,
                    QVariantList *replyList);
    // 1 when there was no limit or the wait ended before the time-out (the
    // connection failed), otherwise 2.
    int checkConnectError(int timeout, int elapsed, bool noTimeout);
    void disconnetFromServer();
    void discconectHost(CustomSSLSocket *socket);

    // The wait used where the time-out gives no limit.
    static constexpr int kDefaultWaitMs = 30000;
    static constexpr int kLengthSliceMs = 500;

public slots:
    void writeLog(QString title, QString text);

signals:
    void signalWriteLog(QString title, QString text);

private:
    void logSocketError();
    // Drops the connection and whatever of a reply is buffered, so that the
    // next exchange cannot read a late or partial reply as its own.
    void dropConnection();

    QHostAddress m_address;
    int m_port;
    int m_timeout;
    CustomSSLSocket *m_socket = nullptr;
    bool m_abort = false;
    QSslCertificate m_refused;
};
