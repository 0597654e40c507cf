// A schedule in the real agent, read from its settings file, announced by the
// minute check, warned about and run through the shutdown sequence to the OS
// shutdown. Minutes are real here, so this is one test of about two minutes.

#include "AgentFixture.h"
#include "WaitUntil.h"

#include <QtTest>

namespace {
constexpr int kWarningSeconds = 20;
} // namespace

class TestScheduledShutdown : public QObject
{
    Q_OBJECT

private slots:
    void scheduleRunsToOSShutdown();
};

void TestScheduledShutdown::scheduleRunsToOSShutdown()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.installShutdownStub());
    // Short waits between the steps of the sequence.
    QVERIFY(fixture.writeSettings(
        "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
        {{"VERSION", "1.0.0"}, {"SHUTDOWN_DELAY_TIME", "1"}, {"WAIT_EXTERNAL_CMD_TIME", "1"}}));

    // The run is announced by the minute check a minute before it, which
    // must come after the agent's start: at least half a minute after now,
    // whatever the second, so a slow start is no matter.
    QDateTime runAt = QDateTime::currentDateTime().addSecs(150);
    runAt.setTime(QTime(runAt.time().hour(), runAt.time().minute()));
    const QString when = runAt.toString("yyyy-MM-dd hh:mm");
    QVERIFY(
        fixture.writeSettings("scheduler.ini", "SCHEDULER",
                              {{"VERSION", "1.0.0"},
                               {"PRE_SHUTDOWN_WARNING_SECONDS", QString::number(kWarningSeconds)},
                               {"SCHEDULE_DATA", "{1,0,0,0," + when + ",0,0,\"\"}"}}));

    // Each hop of the schedule, stamped as it reaches the agent, for a
    // failure to tell which hop was late.
    fixture.stampOutputLines({"received : CHECK_ACTION", "received : WARN_SHUTDOWN",
                              "received : EXEC_SCHEDULE", "clock stepped"});
    QVERIFY(fixture.startAgent());
    const auto report = [&](qint64 measured) {
        return QString::number(measured) + " ms\n" + fixture.timingReport();
    };
    // Bounded a minute past the run.
    const int bound = int(QDateTime::currentDateTime().msecsTo(runAt)) + 60000;
    QVERIFY2(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, bound, 50),
             qPrintable(report(bound)));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});

    // Judged against the schedule's wall minute: the warning comes the
    // warning time before it, never earlier; the run at the minute, never
    // before it.
    const AgentFixture::Event warning = fixture.firstEvent(2002);
    QVERIFY2(warning.id == 2002, fixture.agentOutput().right(4000).constData());
    QVERIFY(warning.detail.contains(when));
    const qint64 warnedBefore = warning.time.msecsTo(runAt);
    QVERIFY2(warnedBefore > (kWarningSeconds - 3) * 1000 && warnedBefore <= kWarningSeconds * 1000,
             qPrintable(report(warnedBefore)));
    const AgentFixture::Event run = fixture.firstEvent(3003);
    QCOMPARE(run.id, 3003);
    QVERIFY(run.detail.contains(when));
    const qint64 lateBy = runAt.msecsTo(run.time);
    QVERIFY2(lateBy >= 0 && lateBy < 3000, qPrintable(report(lateBy)));

    // Warning, schedule run, external commands, scripts, OS shutdown.
    const QList<int> steps{2002, 3003, 3007, 1118, 3009};
    QCOMPARE(AgentFixture::firstAppearances(fixture.eventIds(), steps), steps);

    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(1004), 1);
    // One schedule, one OS shutdown.
    QCOMPARE(fixture.shutdownCalls().size(), 1);
    QCOMPARE(fixture.eventIds().count(3009), 1);
}

QTEST_GUILESS_MAIN(TestScheduledShutdown)
#include "tst_scheduledshutdown.moc"
