#pragma once

#include <QSslCertificate>
#include <QString>

// The identity of the TLS console server: its certificate and private key,
// two PEM files. An installation makes its own pair the first time it needs
// one, so no two agents share a key.
class ServerIdentity
{
public:
    static constexpr int RSA_BITS = 2048;
    static constexpr int VALIDITY_DAYS = 3650;

    // Unless both files exist and are not empty, makes a self-signed
    // certificate for this host and its RSA key (PKCS #1 PEM, no pass
    // phrase; key file 0600) and logs that and the certificate's
    // fingerprint. The pair is written under temporary names and renamed
    // into place, the certificate last, so no stop leaves half a pair that
    // looks whole. True when both files exist afterwards.
    static bool ensureSelfSigned(const QString &certificatePath, const QString &keyPath,
                                 QString *error = nullptr);

    // "AB:CD:..." of the certificate's SHA-256 digest, as consoles pin it.
    static QString sha256Fingerprint(const QSslCertificate &certificate);
};
