/*
 * Builds the TLS configuration in three steps from three PEM files: the certificate chain, the
 * private key and the authority certificates. Each step reads its file through readFile, parses it
 * and stops at the first failure with a message naming the file. The caller's configuration is
 * written after the last step, so a failure leaves it as it was.
 */
#include "AgentTlsSetup.h"

#include "RegularFile.h"
#include "RemoteAgentParams.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// secret: the file holds a private key, so only its owner may read it.
bool readFile(const QString &path, QByteArray *data, QString *error, bool secret = false)
{
    // Nothing but a regular file, and no wait for a FIFO at the path.
    const int fd = openRegularFile(QFile::encodeName(path).constData());
    // AutoCloseHandle gives the descriptor to QFile, which closes it on the later returns; if the
    // open itself fails, it is closed by hand.
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // The check runs on the open descriptor, so it concerns the very file read below. Mode 0640 &
    // 077 gives 040 and is refused; 0600 and 0400 give 0 and pass.
    struct stat st;
    if (secret && (::fstat(file.handle(), &st) != 0 || (st.st_mode & 077) != 0)) {
        *error = QStringLiteral("%1 is open to other users (mode %2); it must be 0600")
                     .arg(path)
                     .arg(st.st_mode & 0777, 4, 8, QLatin1Char('0'));
        return false;
    }
    *data = file.readAll();
    return true;
}

} // namespace

bool agentSslConfiguration(const RemoteAgentParams &params, QSslConfiguration *configuration,
                           QString *error)
{
    // error may be null, but readFile writes through its pointer unchecked, so a local string
    // takes the text then.
    QString ignored;
    QString &why = error ? *error : ignored;

    QByteArray data;
    if (!readFile(params.certificatePath(), &data, &why))
        return false;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(data, QSsl::Pem);
    if (chain.isEmpty()) {
        why = QStringLiteral("no certificate in %1").arg(params.certificatePath());
        return false;
    }

    if (!readFile(params.privateKeyPath(), &data, &why, true))
        return false;
    // QSslKey must be told the algorithm and is null when the data does not fit it, so RSA is
    // tried first and EC second.
    QSslKey key(data, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (key.isNull())
        key = QSslKey(data, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    // Wipes the key's PEM text before the buffer is used again; it must follow both parse
    // attempts, which read it.
    data.fill('\0');
    if (key.isNull()) {
        why = QStringLiteral("no private key in %1").arg(params.privateKeyPath());
        return false;
    }

    if (!readFile(params.caPath(), &data, &why))
        return false;
    const QList<QSslCertificate> authorities = QSslCertificate::fromData(data, QSsl::Pem);
    if (authorities.isEmpty()) {
        why = QStringLiteral("no certificate in %1").arg(params.caPath());
        return false;
    }

    QSslConfiguration result = QSslConfiguration::defaultConfiguration();
    result.setProtocol(QSsl::TlsV1_2OrLater);
    result.setLocalCertificateChain(chain);
    result.setPrivateKey(key);
    result.setCaCertificates(authorities);
    result.setPeerVerifyMode(QSslSocket::VerifyPeer);
    *configuration = result;
    return true;
}
