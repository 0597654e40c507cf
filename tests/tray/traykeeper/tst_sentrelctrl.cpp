// The agent's service job through the daemon: launchctl runs for the tray's
// start and stop, its failures and hangs, and the job state that follows the
// agent's process.

#include "FifoFrame.h"
#include "TraykeeperFixture.h"

#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

QString diagnosticLog(const TraykeeperFixture &fixture)
{
    QString text;
    const QDir dir(fixture.root() + "/var/lib/KAVEX/VYX/1.0/LOG");
    for (const QString &name : dir.entryList({"QLog_Traykeeper_*.log"})) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

class TestSentrelCtrl : public QObject
{
    Q_OBJECT

private slots:
    void trayStartAndStopRunLaunchctl();
    void failingCommands_data();
    void failingCommands();
    void stopEndsAHangingJobCommand();
    void refusedLabelRunsNothing();
    void jobStateFollowsTheAgentProcess();
    void missingPgrepIsSaid();
};

void TestSentrelCtrl::trayStartAndStopRunLaunchctl()
{
    TraykeeperFixture fixture;
    QVERIFY(fixture.installLaunchctlStub());
    QVERIFY(fixture.start());
    const QString job = "load " + fixture.root() + "/Library/LaunchDaemons/local.vyx.Sentrel.plist";
    const QString unjob =
        "unload " + fixture.root() + "/Library/LaunchDaemons/local.vyx.Sentrel.plist";
    // Loaded at every start.
    QTRY_COMPARE(fixture.launchctlCalls(), QStringList{job});

    RawTrayPeer peer;
    QVERIFY(peer.connect());
    QVERIFY(peer.send(frame(4, 1, 0)));
    QTRY_COMPARE(fixture.launchctlCalls(), (QStringList{job, job}));
    QVERIFY(peer.send(frame(4, 2, 0)));
    QTRY_COMPARE(fixture.launchctlCalls(), (QStringList{job, job, unjob}));

    // And unloaded when the daemon ends, before it has gone: nothing of it
    // is left running.
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
    QCOMPARE(fixture.launchctlCalls(), (QStringList{job, job, unjob, unjob}));
}

void TestSentrelCtrl::failingCommands_data()
{
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<bool>("hang");
    QTest::addColumn<QString>("logged");
    QTest::newRow("launchctl fails") << 1 << false << "launchctl load failed: exit status 1";
    QTest::newRow("launchctl hangs") << 0 << true << "launchctl load did not end within 1000 ms";
}

void TestSentrelCtrl::failingCommands()
{
    QFETCH(int, exitStatus);
    QFETCH(bool, hang);
    QFETCH(QString, logged);
    TraykeeperFixture fixture;
    QVERIFY(fixture.writeSettings({{"JOB_COMMAND_TIMEOUT", "1000"}}));
    QVERIFY(fixture.installLaunchctlStub(exitStatus, hang));
    QVERIFY(fixture.start());
    QTRY_VERIFY2_WITH_TIMEOUT(diagnosticLog(fixture).contains(logged),
                              qPrintable(diagnosticLog(fixture)), 5000);
    if (hang) {
        // Killed, not left behind.
        QCOMPARE(fixture.launchctlPids().size(), 1);
        const pid_t stub = pid_t(fixture.launchctlPids().first());
        QTRY_VERIFY(::kill(stub, 0) != 0);
    }
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
}

// A stop while launchctl hangs (far inside its own time limit) ends that
// launchctl and the daemon at once; no thread is cut off.
void TestSentrelCtrl::stopEndsAHangingJobCommand()
{
    TraykeeperFixture fixture;
    QVERIFY(fixture.writeSettings({{"JOB_COMMAND_TIMEOUT", "120000"}}));
    QVERIFY(fixture.installLaunchctlStub(0, true));
    QVERIFY(fixture.start());
    QTRY_COMPARE(fixture.launchctlPids().size(), 1);
    const pid_t hanging = pid_t(fixture.launchctlPids().first());

    qint64 elapsed = 0;
    QCOMPARE(fixture.runSecond({"--stop"}, 20000, &elapsed), 255);
    QCOMPARE(fixture.waitForExit(20000), 0);
    QVERIFY2(elapsed < 15000, qPrintable(QString::number(elapsed)));
    QTRY_VERIFY(::kill(hanging, 0) != 0);
    const QString log = diagnosticLog(fixture);
    QVERIFY2(log.contains("launchctl load ended: the daemon stops"), qPrintable(log));
    QVERIFY2(!log.contains("cut off") && !log.contains("QThread"), qPrintable(log));
    // The unload on the way out hangs too: it is ended, not left behind.
    QCOMPARE(fixture.launchctlPids().size(), 2);
    QVERIFY(::kill(pid_t(fixture.launchctlPids().at(1)), 0) != 0);
    QVERIFY2(log.contains("launchctl unload did not end within"), qPrintable(log));
}

void TestSentrelCtrl::refusedLabelRunsNothing()
{
    TraykeeperFixture fixture;
    QVERIFY(fixture.writeSettings({{"JOB_LABEL", "../../tmp/evil job"}}));
    QVERIFY(fixture.installLaunchctlStub());
    QVERIFY(fixture.start());
    RawTrayPeer peer;
    QVERIFY(peer.connect());
    QVERIFY(peer.send(frame(4, 1, 0) + frame(4, 2, 0)));
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
    QTest::qWait(300);
    QCOMPARE(fixture.launchctlCalls(), QStringList());
    QVERIFY(diagnosticLog(fixture).contains("job label refused"));
}

void TestSentrelCtrl::jobStateFollowsTheAgentProcess()
{
    // A name of this test's own, so agents of tests running beside it do
    // not count.
    const QString name = QStringLiteral("Sentrel%1").arg(::getpid() % 100000);
    TraykeeperFixture fixture;
    QVERIFY(fixture.writeSettings({{"AGENT_PROCESS_NAME", name}}));
    QVERIFY(QDir().mkpath(fixture.root() + "/dummy"));
    for (const QString &copy : {name, name + "2"})
        QVERIFY(QFile::copy("/bin/sleep", fixture.root() + "/dummy/" + copy));
    QVERIFY(fixture.start());
    RawTrayPeer peer;
    QVERIFY(peer.connect());

    // A longer name is another program.
    QProcess longer;
    longer.start(fixture.root() + "/dummy/" + name + "2", {"30"});
    QVERIFY(longer.waitForStarted());
    // Only the daemon's own report at its start (job state 0) may show.
    QByteArray quiet = peer.readFor(1800);
    QCOMPARE(quiet.replace(frame(4, 1, 0), QByteArray()), QByteArray());

    QProcess agent;
    agent.start(fixture.root() + "/dummy/" + name, {"30"});
    QVERIFY(agent.waitForStarted());
    QCOMPARE(peer.read(16, 2000), frame(4, 1, 1));
    agent.kill();
    agent.waitForFinished();
    QCOMPARE(peer.read(16, 2500), frame(4, 1, 0));

    // The state report carries the job state.
    QVERIFY(peer.send(frame(4, 0, 0)));
    QCOMPARE(peer.read(16, 2500), frame(4, 1, 0));

    longer.kill();
    longer.waitForFinished();
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
}

// Without pgrep the daemon cannot tell whether the agent runs: its log says
// that pgrep is not installed, not only that the agent is not running.
void TestSentrelCtrl::missingPgrepIsSaid()
{
    TraykeeperFixture fixture;
    QVERIFY(fixture.installLaunchctlStub());
    QProcessEnvironment env = fixture.environment();
    env.insert("PATH", fixture.root() + "/stubs");
    fixture.daemon().setProcessEnvironment(env);
    QVERIFY(fixture.start());
    const QString said = "pgrep is not installed: the tray is told the agent is not running "
                         "(package procps)";
    QTRY_VERIFY2_WITH_TIMEOUT(diagnosticLog(fixture).contains(said),
                              qPrintable(diagnosticLog(fixture)), 10000);
    QCOMPARE(fixture.runSecond({"--stop"}), 255);
    QCOMPARE(fixture.waitForExit(), 0);
    QCOMPARE(diagnosticLog(fixture).count(said), 1);
}

QTEST_GUILESS_MAIN(TestSentrelCtrl)
#include "tst_sentrelctrl.moc"
