#pragma once

#include <QList>
#include <QSslError>
#include <QSslSocket>

// The server side of one console connection. It asks the console for a
// certificate but needs none; errors of the handshake are logged and never
// ignored, so a certificate that does not verify ends the handshake.
class CustomSSLSocket : public QSslSocket
{
    Q_OBJECT
public:
    explicit CustomSSLSocket(QObject *parent = nullptr);

private slots:
    void errorHandler(QList<QSslError> errors);
};
