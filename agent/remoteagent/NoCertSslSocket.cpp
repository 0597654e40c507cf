/*
 * Logs the handshake's certificate errors and lets it go on when a wrong host name is the sole
 * complaint.
 */
#include "NoCertSslSocket.h"

#include "RemoteAgentLogger.h"

NoCertSslSocket::NoCertSslSocket(QObject *parent) : QSslSocket(parent)
{
    // Direct, because ignoreSslErrors() works only if called before the sslErrors signal returns.
    connect(this, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
            &NoCertSslSocket::processError, Qt::DirectConnection);
    RemoteAgentLogger::write(QStringLiteral("NoCertSSLSocket created."));
}

NoCertSslSocket::~NoCertSslSocket()
{
    RemoteAgentLogger::write(QStringLiteral("NoCertSSLSocket desructed"));
}

void NoCertSslSocket::processError(const QList<QSslError> &errors)
{
    // One other error is enough: a name mismatch together with an expired certificate is not
    // ignored.
    bool onlyName = !errors.isEmpty();
    for (const QSslError &error : errors) {
        RemoteAgentLogger::write(error.errorString());
        if (error.error() != QSslError::HostNameMismatch)
            onlyName = false;
    }
    if (onlyName)
        ignoreSslErrors();
}
