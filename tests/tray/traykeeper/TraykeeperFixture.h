#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The tray icon's end of the pipe pair, byte by byte: what the daemon writes
// is read raw, so frames can be compared exactly.
class RawTrayPeer
{
public:
    ~RawTrayPeer();
    // Opens both pipes, announces itself and waits for the daemon's answer.
    bool connect(int timeoutMs = 5000);
    bool send(const QByteArray &bytes);
    // Reads until at least size bytes have arrived (or the time is up) and
    // returns what arrived.
    QByteArray read(int size, int timeoutMs = 5000);
    // What arrives within the time, however much.
    QByteArray readFor(int timeoutMs);
    void close();

private:
    int readFd = -1;
    int holderFd = -1;
    int writeFd = -1;
    QByteArray leftover;
};

// One Traykeeper daemon in a private data root, which this process uses too.
class TraykeeperFixture
{
public:
    using Values = QList<QPair<QString, QString>>;

    TraykeeperFixture();
    ~TraykeeperFixture();

    bool isValid() const { return dir.isValid(); }
    QString root() const { return dir.path(); }
    QString tempDir() const;
    QString pipeIn() const;
    QString pipeOut() const;
    QString socketPath() const;

    // The daemon's settings file, written before it starts. Short agent
    // waits unless given otherwise.
    bool writeSettings(const Values &values = {}) const;
    // The launchctl first on the daemon's PATH: it appends its arguments to
    // launchctlCalls() and exits with the given status, or never ends.
    bool installLaunchctlStub(int exitStatus = 0, bool hang = false) const;
    QStringList launchctlCalls() const;
    // The pids the stub has run as.
    QList<qint64> launchctlPids() const;
    // Starts the daemon and waits for its pipes and its server.
    bool start(const QStringList &arguments = {});
    QProcess &daemon() { return process; }
    // What the daemon and a second one run with: this root, the stubs first
    // on PATH.
    QProcessEnvironment environment() const;
    // Runs a second Traykeeper to its end; its exit code, or -2 when it did
    // not end within the time.
    int runSecond(const QStringList &arguments, int timeoutMs = 10000, qint64 *elapsedMs = nullptr);
    // Waits for the daemon's end; its exit code, or -2.
    int waitForExit(int timeoutMs = 10000);

private:
    QTemporaryDir dir;
    QProcess process;
};
