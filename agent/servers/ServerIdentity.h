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

    // Unless both files are regular (or links to regular files) and not
    // empty, makes a self-signed certificate for this host and its RSA key
    // (PKCS #1 PEM, no pass phrase; key file 0600) and logs that and the
    // certificate's fingerprint; a file that was there but unusable is named
    // with what it is (empty, a FIFO, a directory, a link to nothing). The
    // pair is written under temporary names and renamed into place, the
    // certificate last, so no stop leaves half a pair that looks whole; a
    // directory in a file's place is left alone, and no pair is made. True
    // when both files exist afterwards.
    static bool ensureSelfSigned(const QString &certificatePath, const QString &keyPath,
                                 QString *error = nullptr);

    // "AB:CD:..." of the certificate's SHA-256 digest, as consoles pin it.
    static QString sha256Fingerprint(const QSslCertificate &certificate);
};
