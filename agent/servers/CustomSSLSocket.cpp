/*
 * Asks the peer for a certificate without requiring one, and writes each TLS error to both the Qt
 * log and standard output.
 */
#include "CustomSSLSocket.h"

#include <QDebug>

#include <cstdio>

CustomSSLSocket::CustomSSLSocket(QObject *parent) : QSslSocket(parent)
{
    connect(this, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
            &CustomSSLSocket::errorHandler, Qt::DirectConnection);
    setPeerVerifyMode(QSslSocket::QueryPeer);
}

void CustomSSLSocket::errorHandler(QList<QSslError> errors)
{
    for (const QSslError &error : errors) {
        const QString line =
            QStringLiteral("CustomSSLSocket::errorHandler Error : %1").arg(error.errorString());
        qWarning().noquote() << line;
        std::printf("%s\n", qPrintable(line));
    }
    // Standard output may be buffered, so the lines are pushed out at once.
    std::fflush(stdout);
}
