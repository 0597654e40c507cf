#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private OpenSSH server on 127.0.0.1 for the script tests: its own host
// key, config and port in a temporary directory, password logins for one
// test user that the fixture creates (and removes) when it runs as root.
// Also writes the ssh client wrapper the agent is pointed at, which keeps
// the client on this server's port and off the user's own known-hosts file.
class SshServer
{
public:
    SshServer();
    ~SshServer();
    SshServer(const SshServer &) = delete;
    SshServer &operator=(const SshServer &) = delete;

    // Empty when the server runs; otherwise why it cannot (for QSKIP).
    QString start();

    QString user() const { return m_user; }
    QString password() const { return m_password; }
    quint16 port() const { return m_port; }
    // A directory the test user may write to.
    QString userDir() const { return m_home; }
    // The ssh client wrapper, an absolute path.
    QString clientWrapper() const { return m_dir.path() + QStringLiteral("/ssh"); }
    QByteArray serverLog();

private:
    bool run(const QString &program, const QStringList &arguments,
             const QByteArray &input = QByteArray()) const;

    QTemporaryDir m_dir;
    QString m_home;
    QString m_user;
    QString m_password;
    quint16 m_port = 0;
    bool m_userCreated = false;
    QProcess m_sshd;
};
