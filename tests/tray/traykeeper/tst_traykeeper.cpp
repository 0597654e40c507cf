// The daemon as a program: one instance, its stop by "--stop" and SIGTERM,
// its server's peers and who may use its pipes.

#include "FifoFrame.h"
#include "LocalSocketBlock.h"
#include "TraykeeperFixture.h"

#include <QtTest>

#include <csignal>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

// What the peer gets up to the pipe's close, without the job state that the
// daemon's own report at its start may have sent once the peer was there.
QByteArray framesUntilClose(RawTrayPeer *peer)
{
    QByteArray got;
    QDeadlineTimer deadline(5000);
    while (!got.endsWith(frame(2, 0, 0)) && !deadline.hasExpired())
        got += peer->read(got.size() + 16, 100);
    if (got.startsWith(frame(4, 1, 0)))
        got.remove(0, 16);
    return got;
}

} // namespace

class TestTraykeeper : public QObject
{
    Q_OBJECT

private slots:
    void stopsAndCleansUp_data();
    void stopsAndCleansUp();
    void stopWithoutDaemonCreatesNothing();
    void secondStartLeavesTheFirstAlone();
    void peerOfOtherUserCannotStopIt();
    void pipesAdmitOnlyTheTrayGroup_data();
    void pipesAdmitOnlyTheTrayGroup();
};

void TestTraykeeper::stopsAndCleansUp_data()
{
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("Traykeeper --stop") << false;
    QTest::newRow("SIGTERM, twice") << true;
}

void TestTraykeeper::stopsAndCleansUp()
{
    QFETCH(bool, bySignal);
    TraykeeperFixture fixture;
    QVERIFY(fixture.start());
    RawTrayPeer peer;
    QVERIFY(peer.connect());

    if (bySignal) {
        const pid_t pid = pid_t(fixture.daemon().processId());
        QCOMPARE(::kill(pid, SIGTERM), 0);
        ::kill(pid, SIGTERM);
    } else {
        QCOMPARE(fixture.runSecond({"--stop"}), 255);
    }
    QCOMPARE(fixture.waitForExit(), 0);
    // The stop notice, then the pipe's close.
    QCOMPARE(framesUntilClose(&peer), frame(4, 0, 0) + frame(2, 0, 0));
    QVERIFY(!QFileInfo::exists(fixture.pipeIn()));
    QVERIFY(!QFileInfo::exists(fixture.pipeOut()));
    QVERIFY(!QFileInfo::exists(fixture.socketPath()));
}

void TestTraykeeper::stopWithoutDaemonCreatesNothing()
{
    TraykeeperFixture fixture;
    qint64 elapsed = 0;
    QCOMPARE(fixture.runSecond({"--stop"}, 10000, &elapsed), 255);
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    QVERIFY(!QFileInfo::exists(fixture.pipeIn()));
    QVERIFY(!QFileInfo::exists(fixture.pipeOut()));
    QVERIFY(!QFileInfo::exists(fixture.socketPath()));
}

void TestTraykeeper::secondStartLeavesTheFirstAlone()
{
    TraykeeperFixture fixture;
    QVERIFY(fixture.start());
    RawTrayPeer peer;
    QVERIFY(peer.connect());
    const ino_t in = inodeOf(fixture.pipeIn());
    const ino_t out = inodeOf(fixture.pipeOut());

    // Answered at once, not after the ten-minute wait, and it does not
    // become a second daemon. (An unknown option is refused before it
    // reaches the daemon.)
    qint64 elapsed = 0;
    QCOMPARE(fixture.runSecond({}, 10000, &elapsed), 255);
    QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    QCOMPARE(inodeOf(fixture.pipeIn()), in);
    QCOMPARE(inodeOf(fixture.pipeOut()), out);
    QCOMPARE(fixture.daemon().state(), QProcess::Running);

    // The first daemon's tray link still works.
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
    QCOMPARE(framesUntilClose(&peer), frame(4, 0, 0) + frame(2, 0, 0));
}

void TestTraykeeper::peerOfOtherUserCannotStopIt()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a peer of another user");
    TraykeeperFixture fixture;
    QVERIFY(fixture.start());
    // Let the other user reach the socket file, so that only the daemon's
    // own check can refuse it.
    QString dir = fixture.tempDir();
    while (dir.startsWith(fixture.root())) {
        QVERIFY(::chmod(dir.toLocal8Bit().constData(), 0755) == 0);
        dir = QFileInfo(QDir::cleanPath(dir)).path();
    }
    QCOMPARE(::chmod(fixture.socketPath().toLocal8Bit().constData(), 0777), 0);

    const QByteArray path = fixture.socketPath().toLocal8Bit();
    const QByteArray block = makeLocalSocketBlock(QStringLiteral("INTERNAL_CMD_APP_STOP"), {});
    const pid_t child = ::fork();
    if (child == 0) {
        // Only plain system calls here: the parent has threads. Exit codes:
        // 10 could not connect, 11 no reply, 12 a reply.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(20);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
            ::_exit(10);
        // A refused peer's socket may be closed already: no SIGPIPE.
        if (::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL) !=
            ssize_t(block.size()))
            ::_exit(11);
        pollfd pfd = {fd, POLLIN, 0};
        char byte;
        if (::poll(&pfd, 1, 3000) > 0 && ::read(fd, &byte, 1) == 1)
            ::_exit(12);
        ::_exit(11);
    }
    QVERIFY(child > 0);
    int status = 0;
    bool reaped = false;
    auto reap = [&] { return reaped || (reaped = ::waitpid(child, &status, WNOHANG) == child); };
    QTRY_VERIFY_WITH_TIMEOUT(reap(), 6000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 11);
    QVERIFY(!fixture.daemon().waitForFinished(500));
    QVERIFY(QFileInfo::exists(fixture.pipeIn()));
}

void TestTraykeeper::pipesAdmitOnlyTheTrayGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("inMode");
    QTest::addColumn<int>("outMode");
    QTest::addColumn<bool>("groupApplied");

    QTest::newRow("existing group") << "nogroup" << 0620 << 0660 << true;
    QTest::newRow("unknown group: owner only") << "no-such-tray-group" << 0600 << 0600 << false;
}

void TestTraykeeper::pipesAdmitOnlyTheTrayGroup()
{
    QFETCH(QString, group);
    QFETCH(int, inMode);
    QFETCH(int, outMode);
    QFETCH(bool, groupApplied);
    const struct group *entry = ::getgrnam(group.toLocal8Bit().constData());
    if (groupApplied && !entry)
        QSKIP("the system has no group 'nogroup'");
    const gid_t expectedGroup = groupApplied ? entry->gr_gid : ::getegid();

    TraykeeperFixture fixture;
    QVERIFY(fixture.writeSettings({{"TRAY_GROUP", group}}));
    QVERIFY(fixture.start());
    struct stat in;
    struct stat out;
    // A pipe is made owner-only and opened up to the group just after, so
    // the final modes may follow its creation by a moment.
    const auto modesOf = [&] {
        const bool present = ::stat(fixture.pipeIn().toLocal8Bit().constData(), &in) == 0 &&
                             ::stat(fixture.pipeOut().toLocal8Bit().constData(), &out) == 0;
        return present ? qMakePair(int(in.st_mode & 07777), int(out.st_mode & 07777))
                       : qMakePair(-1, -1);
    };
    QTRY_COMPARE_WITH_TIMEOUT(modesOf(), qMakePair(inMode, outMode), 5000);
    QVERIFY(S_ISFIFO(in.st_mode) && S_ISFIFO(out.st_mode));
    QCOMPARE(in.st_gid, expectedGroup);
    QCOMPARE(out.st_gid, expectedGroup);
    QCOMPARE(in.st_uid, ::geteuid());
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
}

QTEST_GUILESS_MAIN(TestTraykeeper)
#include "tst_traykeeper.moc"
