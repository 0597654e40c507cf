#include "TraykeeperFixture.h"

#include "FifoFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
const QString kVersionDir = QStringLiteral("/var/lib/KAVEX/VYX/1.0");
}

RawTrayPeer::~RawTrayPeer()
{
    close();
}

bool RawTrayPeer::connect(int timeoutMs)
{
    const QByteArray in =
        (qEnvironmentVariable("VYX_ROOT") + kVersionDir + "/tmp/Traykeeper.in").toLocal8Bit();
    const QByteArray out =
        (qEnvironmentVariable("VYX_ROOT") + kVersionDir + "/tmp/Traykeeper.out").toLocal8Bit();
    // A daemon just started makes its pipes a moment later, and reads them a
    // moment after that: until then a write-only open finds no reader.
    QDeadlineTimer opening(timeoutMs);
    for (;;) {
        // Holding the pipe open for reading and writing keeps a writer on it, so readFd sees no
        // end of file while the daemon has its end closed. Each descriptor is opened once and
        // retried only while it is missing.
        if (holderFd < 0)
            holderFd = ::open(out.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (readFd < 0)
            readFd = ::open(out.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (writeFd < 0)
            writeFd = ::open(in.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if ((holderFd >= 0 && readFd >= 0 && writeFd >= 0) || opening.hasExpired())
            break;
        QTest::qWait(10);
    }
    if (holderFd < 0 || readFd < 0 || writeFd < 0)
        return false;
    // The greeting is a 16-byte frame that the daemon sends back unchanged. If 48 bytes arrive at
    // once, the first 16 are compared and the other 32 wait in leftover.
    if (!send(frame(1, 0, 0)))
        return false;
    const QByteArray got = read(16, timeoutMs);
    // Frames sent right after the daemon's open are kept for the next read.
    leftover = got.mid(16);
    return got.left(16) == frame(1, 0, 0);
}

// A single write without a retry: if the pipe takes only part of the bytes, that counts as a
// failure.
bool RawTrayPeer::send(const QByteArray &bytes)
{
    return writeFd >= 0 &&
           ::write(writeFd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

// May return more than size, since whatever one read delivers is appended whole and the surplus is
// not kept for the next call. On a timeout it returns the part that came.
QByteArray RawTrayPeer::read(int size, int timeoutMs)
{
    QByteArray got = leftover;
    leftover.clear();
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < size && !deadline.hasExpired()) {
        // Short polls with this thread's events in between: a fake agent in
        // this process answers the daemon from here.
        QCoreApplication::processEvents();
        pollfd pfd = {readFd, POLLIN, 0};
        // Nothing to read and a failed poll are treated alike: the loop goes on until the
        // deadline.
        if (::poll(&pfd, 1, 10) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(readFd, buffer, sizeof(buffer));
        if (n > 0)
            got.append(buffer, int(n));
    }
    return got;
}

QByteArray RawTrayPeer::readFor(int timeoutMs)
{
    // The size of 1 MiB is there to be out of reach, so that the time ends the read.
    return read(1 << 20, timeoutMs);
}

void RawTrayPeer::close()
{
    // Resetting each descriptor to -1 lets the destructor run after an explicit close without
    // closing a number that may by then belong to another file.
    for (int *fd : {&readFd, &holderFd, &writeFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

TraykeeperFixture::TraykeeperFixture()
{
    // Set for this process as well, because RawTrayPeer builds its paths from it. The variable is
    // shared and the destructor removes it, so two fixtures cannot be alive together.
    qputenv("VYX_ROOT", root().toLocal8Bit());
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
}

TraykeeperFixture::~TraykeeperFixture()
{
    // The daemon has to be gone before the temporary directory, a member destroyed after this
    // body, removes its files.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    qunsetenv("VYX_ROOT");
}

QProcessEnvironment TraykeeperFixture::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VYX_ROOT", root());
    // The stubs come first so that launchctl is found there; the rest of PATH stays for the other
    // tools the daemon runs.
    env.insert("PATH", root() + "/stubs:" + env.value("PATH"));
    return env;
}

QString TraykeeperFixture::tempDir() const
{
    return root() + kVersionDir + "/tmp/";
}

QString TraykeeperFixture::pipeIn() const
{
    return tempDir() + "Traykeeper.in";
}

QString TraykeeperFixture::pipeOut() const
{
    return tempDir() + "Traykeeper.out";
}

QString TraykeeperFixture::socketPath() const
{
    return tempDir() + "TRAYLET_CLIENT_LOCAL_SERVER";
}

bool TraykeeperFixture::writeSettings(const Values &values) const
{
    // Short waits, and not the agent process of a test running beside this.
    Values all{{"VERSION", "1.0.0"},
               {"AGENT_REPLY_TIMEOUT", "2000"},
               {"COUNTDOWN_REPLY_TIMEOUT", "1500"},
               {"AGENT_PROCESS_NAME", "NoSuchAgent"}};
    // A known key replaces the default and a new one is added: AGENT_PROCESS_NAME overrides
    // "NoSuchAgent", JOB_COMMAND_TIMEOUT becomes a further line. If a key is given twice, the last
    // value wins.
    for (const auto &value : values) {
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const auto &known) { return known.first == value.first; });
        if (it != all.end())
            it->second = value.second;
        else
            all.append(value);
    }
    const QString iniDir = root() + kVersionDir + "/INI";
    if (!QDir().mkpath(iniDir))
        return false;
    QFile file(iniDir + "/Traykeeper.ini");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "[TRAYKEEPER]\n";
    for (const auto &value : all)
        text += (value.first + "=" + value.second + "\n").toUtf8();
    return file.write(text) == text.size();
}

bool TraykeeperFixture::installLaunchctlStub(int exitStatus, bool hang) const
{
    if (!QDir().mkpath(root() + "/stubs"))
        return false;
    // When it hangs, exec replaces the shell with sleep under the same pid, so the pid written
    // just before is that of the sleeping process and the exit line is not reached.
    QFile stub(root() + "/stubs/launchctl");
    if (!stub.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Its output goes nowhere: a stub left hanging must not hold the test's.
    stub.write(QString("#!/bin/sh\nexec >/dev/null 2>&1\necho \"$*\" >> '%1/launchctl-calls'\n"
                       "echo $$ >> '%1/launchctl-pids'\n%2exit %3\n")
                   .arg(root(), hang ? "exec sleep 60\n" : "")
                   .arg(exitStatus)
                   .toUtf8());
    // Closed first, so the script is complete on disk before it can be run.
    stub.close();
    return stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file that is not there gives an empty list, which is how "launchctl has not run yet" reads to
// the callers.
static QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList TraykeeperFixture::launchctlCalls() const
{
    return linesOf(root() + "/launchctl-calls");
}

// The stub writes its call before its pid, so a new call can show up a moment earlier than its
// pid.
QList<qint64> TraykeeperFixture::launchctlPids() const
{
    QList<qint64> pids;
    for (const QString &line : linesOf(root() + "/launchctl-pids"))
        pids.append(line.toLongLong());
    return pids;
}

bool TraykeeperFixture::start(const QStringList &arguments)
{
    // Defaults are written only where the test has put nothing, so its own settings and stub are
    // kept.
    if (!QFileInfo::exists(root() + kVersionDir + "/INI/Traykeeper.ini") && !writeSettings())
        return false;
    if (!QFileInfo::exists(root() + "/stubs/launchctl") && !installLaunchctlStub())
        return false;
    process.start(QStringLiteral(TRAYKEEPER_PROGRAM), arguments);
    if (!process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(pipeIn()) && QFileInfo::exists(pipeOut()) &&
            QFileInfo::exists(socketPath()))
            return true;
        // A daemon that ends early fails the start at once instead of using up the 10 s.
        if (process.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(20);
    }
    return false;
}

int TraykeeperFixture::runSecond(const QStringList &arguments, int timeoutMs, qint64 *elapsedMs)
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    second.start(QStringLiteral(TRAYKEEPER_PROGRAM), arguments);
    // On this path elapsedMs is left untouched. A program that could not be started ends up here
    // too.
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished(5000);
        return -2;
    }
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    // A crash also gives -2, so it cannot be mistaken for an exit code.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
}

int TraykeeperFixture::waitForExit(int timeoutMs)
{
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended, which would look like a timeout. After a real timeout the daemon is left
    // running for the destructor to kill.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs))
        return -2;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}
