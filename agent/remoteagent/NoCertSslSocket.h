#pragma once

#include <QList>
#include <QSslError>
#include <QSslSocket>

// The socket of one agent request. It presents this agent's certificate
// (the servers require one) and accepts a server whose certificate the
// installation's authority signed. The name in that certificate is not
// compared with the address: agents reach each other by IP address.
class NoCertSslSocket : public QSslSocket
{
    Q_OBJECT
public:
    explicit NoCertSslSocket(QObject *parent = nullptr);
    ~NoCertSslSocket() override;

private slots:
    // Logs each error; any error other than a name mismatch ends the handshake.
    void processError(const QList<QSslError> &errors);
};
