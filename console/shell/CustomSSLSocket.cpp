/*
 * Decides during the handshake whether a peer with certificate errors gets through. errorHandler()
 * runs on Qt's sslErrors signal, compares the peer's certificate with the pinned list, and either
 * records it as refused or waives the forgivable errors. The list must therefore be set before the
 * handshake, or the certificate counts as not pinned.
 */
#include "CustomSSLSocket.h"

#include <QDebug>

#include <cstdio>

namespace {

bool forgivenForPinned(QSslError::SslError error)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::HostNameMismatch:
        return true;
    default:
        return false;
    }
}

} // namespace

CustomSSLSocket::CustomSSLSocket(QObject *parent) : QSslSocket(parent)
{
    // The connection has to be direct: ignoreSslErrors() takes effect only if called before the
    // signal returns.
    connect(this, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
            &CustomSSLSocket::errorHandler, Qt::DirectConnection);
}

void CustomSSLSocket::setPinnedCertificates(const QList<QSslCertificate> &certificates)
{
    pinned = certificates;
    refused = QSslCertificate();
}

void CustomSSLSocket::errorHandler(const QList<QSslError> &errors)
{
    for (const QSslError &error : errors) {
        const QString line =
            QStringLiteral("CustomSSLSocket::errorHandler Error : %1").arg(error.errorString());
        qWarning().noquote() << line;
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    }
    std::fflush(stdout);

    const QSslCertificate presented = peerCertificate();
    if (presented.isNull() || !pinned.contains(presented)) {
        refused = presented;
        return;
    }
    QList<QSslError> forgiven;
    for (const QSslError &error : errors) {
        if (forgivenForPinned(error.error()))
            forgiven.append(error);
    }
    // Errors left out of the list still end the handshake.
    ignoreSslErrors(forgiven);
}
