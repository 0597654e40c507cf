// The OS shutdown runs the shutdown command under the data root and counts
// only a clean exit as success; watched, it reports while the event loop
// runs, and a command that outlives its bound fails at the bound. The
// command is always a stub here.

#include "OSShutdownState.h"
#include "RootedPath.h"
#include "SystemShutdown.h"
#include "WatchedShutdown.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
// Whether the process is gone or only waits to be reaped by someone else.
bool processEnded(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The kernel drops a process's /proc entry once it is reaped, so a file that can't be opened
    // counts as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name, which stands in parentheses and may itself hold
    // spaces or a ')', so the search is for the last one: in "4242 (sh) Z 1" the two steps past it
    // land on "Z", a zombie.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}
} // namespace

class TestSystemShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsShutdownCommand_data();
    void runsShutdownCommand();
    void watchedCommand_data();
    void watchedCommand();
    void childKeepsNoDescriptorOfTheAgent();

private:
    void installStub(const QByteArray &script, bool executable = true);

    // One directory for the whole run: each test replaces sbin/shutdown in it, so leftovers of an
    // earlier row must be removed first.
    std::unique_ptr<QTemporaryDir> root;
};

void TestSystemShutdown::initTestCase()
{
    root.reset(new QTemporaryDir(QStringLiteral("/tmp/vyxshut-XXXXXX")));
    QVERIFY(root->isValid());
    // The stubs inherit this variable and write their records under it. Should the path check
    // below fail, Qt Test runs none of the test functions, so no shutdown is started outside the
    // directory.
    qputenv("VYX_ROOT", root->path().toLocal8Bit());
    QVERIFY(QDir().mkpath(root->path() + QStringLiteral("/sbin")));
    // Never the real command.
    QCOMPARE(rootedPath(QStringLiteral("/sbin/shutdown")),
             root->path() + QStringLiteral("/sbin/shutdown"));
}

void TestSystemShutdown::runsShutdownCommand_data()
{
    QTest::addColumn<QByteArray>("stub");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<bool>("expectedSuccess");

    // Writes each argument on a line of its own, so "-h now" is recorded as "-h\nnow\n". The
    // script ends in an open "exit " that each row completes with its status.
    const QByteArray recordAndExit = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$VYX_ROOT/args\"\nexit ";
    QTest::newRow("command succeeds") << recordAndExit + "0\n" << true << true << 0 << true;
    QTest::newRow("argument is not used") << recordAndExit + "0\n" << true << false << 0 << true;
    QTest::newRow("command fails") << recordAndExit + "1\n" << true << true << 1 << false;
    QTest::newRow("command missing") << QByteArray() << false << true << 127 << false;
    QTest::newRow("command not executable") << recordAndExit + "0\n"
                                            << false << true << 127 << false;
}

void TestSystemShutdown::runsShutdownCommand()
{
    QFETCH(QByteArray, stub);
    QFETCH(bool, executable);
    QFETCH(bool, force);
    QFETCH(int, expectedStatus);
    QFETCH(bool, expectedSuccess);

    const QString command = root->path() + QStringLiteral("/sbin/shutdown");
    const QString args = root->path() + QStringLiteral("/args");
    QFile::remove(command);
    QFile::remove(args);
    if (!stub.isEmpty()) {
        QFile file(command);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stub);
        file.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            mode |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(mode));
    }

    QCOMPARE(SystemShutdown().shutdown(), expectedStatus);
    // Both classes run the same stub. Without the first run's record, the one read below can only
    // come from execShutdown.
    QFile::remove(args);
    QCOMPARE(OSShutdownState().execShutdown(force), expectedSuccess);

    QFile recorded(args);
    // 127 stands for a command that never ran, be it missing or not executable, so there must be
    // no record either.
    if (expectedStatus == 127) {
        QVERIFY(!recorded.exists());
        return;
    }
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("-h\nnow\n"));
}

void TestSystemShutdown::installStub(const QByteArray &script, bool executable)
{
    const QString command = root->path() + QStringLiteral("/sbin/shutdown");
    QFile::remove(command);
    if (script.isEmpty())
        return;
    QFile file(command);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    // Closed before it is run: this flushes the script, and Linux refuses to execute a file still
    // open for writing.
    file.close();
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        mode |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(mode));
}

void TestSystemShutdown::watchedCommand_data()
{
    QTest::addColumn<QByteArray>("stub"); // empty: no command at all
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<bool>("atTheBound");
    // The command's process and what it started, beside it.
    const QByteArray head = "#!/bin/sh\necho $$ > \"$0.pid\"\n";
    QTest::newRow("exit 0") << head + "exit 0\n" << 0 << 30000 << false;
    QTest::newRow("exit 1") << head + "exit 1\n" << 1 << 30000 << false;
    QTest::newRow("command missing") << QByteArray() << 127 << 30000 << false;
    // Ended by a signal, the command has no exit code of its own; -1 is expected instead.
    QTest::newRow("killed") << head + "kill -KILL $$\n" << -1 << 30000 << false;
    // Left alone, this stub would exit with 1 after 60 s, so an end near 1.5 s can only come from
    // the bound.
    QTest::newRow("hangs past the bound")
        << head + "sleep 60 &\necho $! > \"$0.sleeper\"\nwait\nexit 1\n"
        << int(WatchedShutdown::NOT_ENDED_IN_TIME) << 1500 << true;
}

void TestSystemShutdown::watchedCommand()
{
    QFETCH(QByteArray, stub);
    QFETCH(int, expectedStatus);
    QFETCH(int, boundMs);
    QFETCH(bool, atTheBound);
    const QString command = root->path() + QStringLiteral("/sbin/shutdown");
    // A process number read further down must be this row's, not one left by an earlier row.
    QFile::remove(command + ".pid");
    QFile::remove(command + ".sleeper");
    installStub(stub);

    WatchedShutdown watched;
    QSignalSpy ended(&watched, &WatchedShutdown::ended);
    // The event loop goes on while the command runs.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(100);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(watched.start(boundMs));
    // A start that blocked until the hanging stub was dealt with would take at least the 1500 ms
    // and fail here.
    QVERIFY2(clock.elapsed() < boundMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!watched.start(boundMs)); // one command at a time
    // For the hanging stub this waits at most 21.5 s, well short of its own 60 s.
    QVERIFY2(ended.wait(boundMs + 20000), "the command's end was never reported");
    const qint64 tookMs = clock.elapsed();
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), expectedStatus);
    if (atTheBound) {
        // At the bound, not when the command would have ended; ended then
        // with what it started, and reaped.
        QVERIFY2(tookMs >= boundMs && tookMs < boundMs + 5000, qPrintable(QString::number(tookMs)));
        // 1500 ms has room for about 15 ticks of 100 ms; five are enough to show that the loop was
        // not blocked, even on a slow machine.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        // At the bound the report may come before the process is gone, so this is polled; a
        // command that ended by itself must no longer be running when its end is reported.
        QTRY_VERIFY_WITH_TIMEOUT(!watched.running(), 10000);
        QFile sleeper(command + ".sleeper");
        QVERIFY(sleeper.open(QIODevice::ReadOnly));
        const pid_t sleeperPid = pid_t(sleeper.readAll().trimmed().toInt());
        // Text that is no number converts to 0, which is caught here before it is looked up as a
        // process.
        QVERIFY(sleeperPid > 0);
        // With its parent dead, the sleeper is reaped by another process, at a time this test
        // can't control: hence the polling, and a zombie counts as ended.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(sleeperPid), 10000);
    } else {
        QVERIFY2(tookMs < boundMs, qPrintable(QString::number(tookMs)));
        QVERIFY(!watched.running());
    }
    // Without a stub nothing wrote a process number.
    if (!stub.isEmpty()) {
        QFile pidFile(command + ".pid");
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        QVERIFY(processEnded(pid_t(pidFile.readAll().trimmed().toInt())));
    }
    // Nothing more comes, and the next command may start.
    QTest::qWait(100);
    QCOMPARE(ended.size(), 1);
    installStub("#!/bin/sh\nexit 0\n");
    // The same object is used again, so the spy now holds two reports and the last one is the new
    // command's.
    QVERIFY(watched.start(30000));
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.last().first().toInt(), 0);
}

// A descriptor the agent left open without close-on-exec (the UPS's serial
// line, say) is not the command's.
void TestSystemShutdown::childKeepsNoDescriptorOfTheAgent()
{
    constexpr int agentFd = 57;
    const int opened = ::open("/dev/null", O_RDONLY);
    QVERIFY(opened >= 0);
    // dup2 gives the copy exactly this number and leaves close-on-exec off, so a plain fork and
    // exec would hand it to the command.
    QCOMPARE(::dup2(opened, agentFd), agentFd);
    ::close(opened);
    // $$ is the stub's shell, so the descriptors listed are the shell's and not those of ls.
    installStub("#!/bin/sh\nls /proc/$$/fd > \"$VYX_ROOT/fds\"\nexit 0\n");
    const int status = SystemShutdown().shutdown();
    ::close(agentFd);
    // Checked only after the descriptor is closed, as a failed check returns at once and would
    // leave it open.
    QCOMPARE(status, 0);
    QFile fds(root->path() + QStringLiteral("/fds"));
    QVERIFY(fds.open(QIODevice::ReadOnly));
    const QByteArray text = fds.readAll();
    const QList<QByteArray> listed = text.split('\n');
    // Whole lines are compared, so 157 would not pass for 57. Finding "0" shows that the listing
    // was really made; an empty one would lack 57 as well.
    QVERIFY2(listed.contains("0") && !listed.contains(QByteArray::number(agentFd)),
             text.constData());
}

QTEST_GUILESS_MAIN(TestSystemShutdown)
#include "tst_systemshutdown.moc"
