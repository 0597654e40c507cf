#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QSslSocket>

// The console's TLS socket to an agent. Every TLS error is logged and
// printed. An agent whose certificate is one of the pinned ones may present
// it self-signed and under a name that is not its address; nothing else is
// forgiven.
class CustomSSLSocket : public QSslSocket
{
    Q_OBJECT
public:
    explicit CustomSSLSocket(QObject *parent = nullptr);

    void setPinnedCertificates(const QList<QSslCertificate> &certificates);
    // The certificate of the last handshake that failed because it is not
    // pinned; null when none did.
    QSslCertificate refusedCertificate() const { return refused; }

public slots:
    void errorHandler(const QList<QSslError> &errors);

private:
    QList<QSslCertificate> pinned;
    QSslCertificate refused;
};
