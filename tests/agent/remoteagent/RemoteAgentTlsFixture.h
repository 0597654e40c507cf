/*
 * Makes certificates and keys as PEM files in one folder by running openssl, and builds client
 * configurations from them for TLS tests. create() has to succeed first, since it sets the folder
 * that path() and the configurations read from. The certificates are valid for two days, so they
 * are made anew and not kept.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>

// A throwaway authority with two agent certificates it signs and one
// self-signed certificate it does not, made with the openssl command.
class RemoteAgentTlsFixture
{
public:
    // The folder has to exist already. The authority comes first because signing reads its key and
    // certificate, and the chain stops at the first command that fails.
    bool create(const QString &dir)
    {
        m_dir = dir;
        return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=Test Agent CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign", "-keyout", path("ca.key"), "-out",
                    path("ca.pem")}) &&
               signedPair("agent-a") && signedPair("agent-b") &&
               run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=rogue", "-keyout", path("rogue.key"), "-out", path("rogue.pem")});
    }

    QString path(const QString &name) const { return QDir(m_dir).filePath(name); }

    // A configuration that presents name's pair (none for an empty name) and
    // checks nothing itself: for probing what the agent's server accepts.
    QSslConfiguration probeConfiguration(const QString &name) const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_2OrLater);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        if (!name.isEmpty()) {
            // A file that is missing or unreadable gives a null certificate here, not an error.
            configuration.setLocalCertificate(
                QSslCertificate::fromPath(path(name + ".pem")).value(0));
            QFile key(path(name + ".key"));
            key.open(QIODevice::ReadOnly);
            // The key can be read without a passphrase because it was made with -nodes.
            configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        }
        return configuration;
    }

private:
    // Makes a key and a signing request, then has the authority sign it, leaving name.key,
    // name.csr and name.pem.
    bool signedPair(const QString &name)
    {
        return run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-keyout",
                    path(name + ".key"), "-out", path(name + ".csr")}) &&
               run({"x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey",
                    path("ca.key"), "-CAcreateserial", "-days", "2", "-out", path(name + ".pem")});
    }

    static bool run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels); // shown only on failure
        process.start("openssl", arguments);
        // A program that cannot start also ends up here, since waitForFinished() then returns
        // false. The exit code means something only after a normal exit, so the status is asked
        // first.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning().noquote() << "openssl failed:" << arguments.join(' ') << process.readAll();
            return false;
        }
        return true;
    }

    QString m_dir;
};
