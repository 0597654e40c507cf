/*
 * Sets up a throwaway sshd with a system user of its own and takes both down again. start() checks
 * what it needs, creates the user and home, writes host key, config and client wrapper into m_dir,
 * then launches sshd and polls its port until a connection succeeds. It returns an empty string on
 * success and a reason otherwise. The destructor undoes whatever start() got done, going by
 * m_sshd's state, m_userCreated and m_home, so a start() that gave up halfway is cleaned up too.
 */
#include "SshServer.h"

#include "ReservedPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// sshd executes itself again for connections and insists on being called by an absolute path.
const char *kSshd = "/usr/sbin/sshd";

// Sets the mode explicitly after writing, so the umask has no say in it; a short write counts as
// failure.
bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

SshServer::SshServer()
{
    // The upper bound is exclusive, so the tag has six digits, 100000 to 999998. The user name
    // also names the home directory, as in /tmp/vyxssh123456.
    const quint32 tag = QRandomGenerator::global()->bounded(100000u, 999999u);
    m_user = QStringLiteral("vyxssh%1").arg(tag);
    m_password = QStringLiteral("Pw-%1 x").arg(QRandomGenerator::global()->generate());
}

SshServer::~SshServer()
{
    // The server goes before its user: it gets 3 s to end on its own, then is killed.
    if (m_sshd.state() != QProcess::NotRunning) {
        m_sshd.terminate();
        if (!m_sshd.waitForFinished(3000))
            m_sshd.kill();
        m_sshd.waitForFinished(3000);
    }
    if (m_userCreated)
        run(QStringLiteral("/usr/sbin/userdel"), {QStringLiteral("-f"), m_user});
    // userdel runs without -r, so the home is removed here. An empty m_home must not reach QDir,
    // which would take it for the current directory.
    if (!m_home.isEmpty())
        QDir(m_home).removeRecursively();
}

bool SshServer::run(const QString &program, const QStringList &arguments,
                    const QByteArray &input) const
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    if (!input.isEmpty())
        process.write(input);
    // Ends the program's input. chpasswd reads until end of file and would otherwise sit there
    // until the 20 s limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString SshServer::start()
{
    // The checks come before anything is created, so a skipped test leaves no user or directory
    // behind.
    if (!QFile::exists(QString::fromLatin1(kSshd)) || !QFile::exists("/usr/bin/ssh"))
        return QStringLiteral("openssh-server and openssh-client are not installed");
    if (::geteuid() != 0)
        return QStringLiteral("a test user for sshd can only be made as root");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory");
    const QString dir = m_dir.path();

    // The user's home: outside the private directory, which only root can
    // enter.
    m_home = QStringLiteral("/tmp/%1").arg(m_user);
    QDir().mkpath(m_home);
    // -M keeps useradd from making the home, which exists already and belongs to root until the
    // chown below; that in turn needs the user to exist.
    if (!run(QStringLiteral("/usr/sbin/useradd"),
             {QStringLiteral("-M"), QStringLiteral("-d"), m_home, QStringLiteral("-s"),
              QStringLiteral("/bin/bash"), m_user}))
        return QStringLiteral("useradd failed");
    // Set at once, so that a failure in any later step still has the destructor remove the user.
    m_userCreated = true;
    if (!run(QStringLiteral("/usr/sbin/chpasswd"), {}, (m_user + ':' + m_password + '\n').toUtf8()))
        return QStringLiteral("chpasswd failed");
    if (!run(QStringLiteral("/bin/chown"), {m_user, m_home}) ||
        ::chmod(QFile::encodeName(m_home).constData(), 0755) != 0)
        return QStringLiteral("the test user's directory could not be prepared");

    if (!run(QStringLiteral("/usr/bin/ssh-keygen"),
             {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
              QStringLiteral("-N"), QString(), QStringLiteral("-f"), dir + "/host_key"}))
        return QStringLiteral("ssh-keygen failed");
    // sshd insists on its privilege-separation directory.
    QDir().mkpath(QStringLiteral("/run/sshd"));

    // Config and wrapper both carry the port, so it has to be settled before either is written.
    m_port = ReservedPort::take();
    const QByteArray config = QStringLiteral("Port %1\n"
                                             "ListenAddress 127.0.0.1\n"
                                             "HostKey %2/host_key\n"
                                             "PidFile %2/sshd.pid\n"
                                             "UsePAM no\n"
                                             "PasswordAuthentication yes\n"
                                             "KbdInteractiveAuthentication yes\n"
                                             "PubkeyAuthentication no\n"
                                             "PermitRootLogin no\n"
                                             "AllowUsers %3\n"
                                             "AuthorizedKeysFile none\n"
                                             "StrictModes no\n"
                                             "PrintMotd no\n"
                                             "PrintLastLog no\n"
                                             "Banner none\n"
                                             "LogLevel VERBOSE\n")
                                  .arg(m_port)
                                  .arg(dir, m_user)
                                  .toUtf8();
    if (!writeFile(dir + "/sshd_config", config, 0600))
        return QStringLiteral("sshd_config could not be written");

    // ssh keeps the first value it gets for an option, so the settings here win over the same ones
    // in the caller's arguments, which follow as "$@". With exec, ssh takes the place of bash, and
    // a signal to the started process reaches ssh itself.
    const QByteArray wrapper =
        QStringLiteral("#!/bin/bash\n"
                       "exec /usr/bin/ssh -F /dev/null -p %1 -o UserKnownHostsFile=%2/known_hosts "
                       "-o GlobalKnownHostsFile=/dev/null -o NumberOfPasswordPrompts=1 "
                       "-o PreferredAuthentications=password,keyboard-interactive \"$@\"\n")
            .arg(m_port)
            .arg(dir)
            .toUtf8();
    if (!writeFile(clientWrapper(), wrapper, 0700))
        return QStringLiteral("the ssh wrapper could not be written");

    m_sshd.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so m_sshd is the server itself and can be ended through it.
    // -e sends the log to standard error, where serverLog() picks it up.
    m_sshd.start(QString::fromLatin1(kSshd), {QStringLiteral("-D"), QStringLiteral("-e"),
                                              QStringLiteral("-f"), dir + "/sshd_config"});
    if (!m_sshd.waitForStarted(5000))
        return QStringLiteral("sshd did not start");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return QString();
        if (m_sshd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    return QStringLiteral("sshd did not listen: ") + QString::fromUtf8(serverLog());
}

QByteArray SshServer::serverLog()
{
    // Reading empties the buffer: a second call returns just what has arrived since the first.
    return m_sshd.readAll();
}
