// A one-time scheduled shutdown in the real agent while its wall clock is
// stepped (libfaketime; the monotonic clock runs on, as under NTP) or the
// agent is stopped over its minute check: the warning comes the warning time
// before the schedule's wall minute, or at once when that has passed; the run
// comes at the minute, or at once when late; a run whose minute the clock
// jumped far past is reported as missed; no run is made twice. A log search
// after a backward step finds what was written since. Minutes are real here:
// ctest runs each case as a test of its own, side by side.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QLocalSocket>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {
// The warning time of most cases: the minute check a minute ahead announces
// the run, and the warning follows 55 s later.
constexpr int kWarning = 5;
const QStringList kMarkers{"received : CHECK_ACTION", "received : WARN_SHUTDOWN",
                           "received : EXEC_SCHEDULE", "clock stepped"};

// The first whole minute at least leadSeconds after at.
QDateTime minuteAfter(const QDateTime &at, int leadSeconds)
{
    QDateTime run = at.addSecs(leadSeconds + 59);
    run.setTime(QTime(run.time().hour(), run.time().minute()));
    return run;
}
} // namespace

class TestScheduleClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepBetweenAnnounceAndRun_data();
    void stepBetweenAnnounceAndRun();
    void forwardStepOverTheAnnouncingMinute();
    void backwardStepAfterTheRun();
    void stallOverTheAnnouncingCheck();
    void searchAfterBackwardStep();

private:
    // The agent with a one-time shutdown at the first minute leadSeconds
    // ahead of its clock, warned warning seconds before.
    bool start(AgentFixture &fixture, int warning, int leadSeconds, bool steppable);
    // Until the agent has received a minute check at or after its clock's at,
    // among the stamped lines from the one numbered first.
    bool waitForCheck(AgentFixture &fixture, const QDateTime &at, int timeoutMs, int first = 0);
    // The first entry's distance from expected, in ms; a large number when
    // the entry never came.
    static qint64 lateness(AgentFixture &fixture, int id, const QDateTime &expected);
    QString report(const AgentFixture &fixture) const;

    QDateTime runAt;
    QString when;
};

bool TestScheduleClockSteps::start(AgentFixture &fixture, int warning, int leadSeconds,
                                   bool steppable)
{
    if (!fixture.isValid() || !fixture.installShutdownStub())
        return false;
    if (steppable && !fixture.useSteppableClock())
        return false;
    if (!fixture.writeSettings(
            "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
            {{"VERSION", "1.0.0"}, {"SHUTDOWN_DELAY_TIME", "1"}, {"WAIT_EXTERNAL_CMD_TIME", "1"}}))
        return false;
    runAt = minuteAfter(fixture.agentNow(), leadSeconds);
    when = runAt.toString("yyyy-MM-dd hh:mm");
    if (!fixture.writeSettings("scheduler.ini", "SCHEDULER",
                               {{"VERSION", "1.0.0"},
                                {"PRE_SHUTDOWN_WARNING_SECONDS", QString::number(warning)},
                                {"SCHEDULE_DATA", "{1,0,0,0," + when + ",0,0,\"\"}"}}))
        return false;
    fixture.stampOutputLines(kMarkers);
    return fixture.startAgent();
}

bool TestScheduleClockSteps::waitForCheck(AgentFixture &fixture, const QDateTime &at, int timeoutMs,
                                          int first)
{
    return waitUntil(
        [&] {
            const QStringList lines = fixture.stampedLines();
            const QList<QDateTime> times = fixture.stampedTimes();
            for (int i = first; i < lines.size(); ++i) {
                if (lines[i].contains("CHECK_ACTION") && times[i] >= at)
                    return true;
            }
            return false;
        },
        timeoutMs, 50);
}

qint64 TestScheduleClockSteps::lateness(AgentFixture &fixture, int id, const QDateTime &expected)
{
    const AgentFixture::Event event = fixture.firstEvent(id);
    return event.id == id ? expected.msecsTo(event.time) : 1LL << 40;
}

QString TestScheduleClockSteps::report(const AgentFixture &fixture) const
{
    QStringList events;
    for (const AgentFixture::Event &event : fixture.events())
        events << event.time.toString("hh:mm:ss.zzz") + " " + QString::number(event.id);
    return "run at " + runAt.toString("hh:mm:ss") + "\nevents:\n" + events.join('\n') + "\n" +
           fixture.timingReport() + (fixture.agentRunning() ? "" : "the agent has ended\n") +
           "agent output:\n" + QString::fromUtf8(fixture.agentOutput().right(3000));
}

void TestScheduleClockSteps::stepBetweenAnnounceAndRun_data()
{
    QTest::addColumn<int>("stepSeconds");

    QTest::newRow("forward 50 s") << 50;
    QTest::newRow("back 50 s") << -50;
}

// Stepped just after the minute check that announces the run: the warning
// still comes its time before the minute, and the run at the minute.
void TestScheduleClockSteps::stepBetweenAnnounceAndRun()
{
    QFETCH(int, stepSeconds);

    AgentFixture fixture;
    QVERIFY(start(fixture, kWarning, 75, true));
    QVERIFY2(waitForCheck(fixture, runAt.addSecs(-60), 150000), qPrintable(report(fixture)));
    QVERIFY(fixture.firstEvent(2002).id == 0);
    QVERIFY(fixture.stepClock(stepSeconds));

    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3003, bound), qPrintable(report(fixture)));
    const qint64 warnedLate = lateness(fixture, 2002, runAt.addSecs(-kWarning));
    QVERIFY2(warnedLate >= 0 && warnedLate <= 2000,
             qPrintable(QString::number(warnedLate) + "\n" + report(fixture)));
    const qint64 ranLate = lateness(fixture, 3003, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(fixture.firstEvent(2002).detail.contains(when));

    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(2002), 1);
    QCOMPARE(fixture.eventIds().count(3003), 1);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
}

// Two hours forward before the minute check that would announce the run: the
// run is not made two hours late, and the agent's log says it was missed.
void TestScheduleClockSteps::forwardStepOverTheAnnouncingMinute()
{
    AgentFixture fixture;
    QVERIFY(start(fixture, kWarning, 75, true));
    QVERIFY2(fixture.agentNow() < runAt.addSecs(-62), "the agent started too late for the case");
    QVERIFY(fixture.stepClock(2 * 3600));

    const QString missed = "missed its run of " + when;
    QVERIFY2(waitUntil(
                 [&] {
                     return QString::fromUtf8(fixture.agentOutput()).contains(missed) ||
                            fixture.diagnosticLog().contains(missed);
                 },
                 30000),
             qPrintable(report(fixture)));
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY(!fixture.eventIds().contains(2002));
    QVERIFY(!fixture.eventIds().contains(3003));
    QVERIFY(fixture.shutdownCalls().isEmpty());
}

// Three minutes back after the run: the minute comes round again, the run
// does not, nor its warning.
void TestScheduleClockSteps::backwardStepAfterTheRun()
{
    AgentFixture fixture;
    QVERIFY(start(fixture, kWarning, 75, true));
    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3003, bound), qPrintable(report(fixture)));
    const qint64 ranLate = lateness(fixture, 3003, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));

    const int stepped = fixture.stampedLines().size();
    QVERIFY(fixture.stepClock(-180));
    // The check of the run's minute, met a second time: a second run would
    // have been announced a minute before it and warned of before it.
    QVERIFY2(waitForCheck(fixture, runAt, 300000, stepped), qPrintable(report(fixture)));
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY2(fixture.eventIds().count(2002) == 1, qPrintable(report(fixture)));
    QVERIFY2(fixture.eventIds().count(3003) == 1, qPrintable(report(fixture)));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
}

// The agent stopped (SIGSTOP) over the minute check that announces the run,
// resumed 15 s before the run's minute: the warning comes at once, with what
// is left of its time, and the run at its minute.
void TestScheduleClockSteps::stallOverTheAnnouncingCheck()
{
    constexpr int warning = 45;
    AgentFixture fixture;
    QVERIFY(start(fixture, warning, 90, false));
    QVERIFY2(fixture.agentNow() < runAt.addSecs(-62), "the agent started too late for the case");
    const pid_t pid = pid_t(fixture.agentPid());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    // The stall is what the case does to the agent, not a wait for it.
    QDateTime resumedAt;
    QTimer::singleShot(int(QDateTime::currentDateTime().msecsTo(runAt.addSecs(-15))),
                       [pid, &resumedAt] {
                           resumedAt = QDateTime::currentDateTime();
                           ::kill(pid, SIGCONT);
                       });

    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3003, bound), qPrintable(report(fixture)));
    QVERIFY(resumedAt.isValid());
    const qint64 warnedLate = lateness(fixture, 2002, resumedAt);
    QVERIFY2(warnedLate >= 0 && warnedLate <= 2000,
             qPrintable(QString::number(warnedLate) + "\n" + report(fixture)));
    const qint64 ranLate = lateness(fixture, 3003, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(3003), 1);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
}

// 50 s back, then the mains fail: the power failure is stamped before the
// entries written just ahead of it, and a search of the seconds around it
// still finds it.
void TestScheduleClockSteps::searchAfterBackwardStep()
{
    registerRecordMetaTypes();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.useSteppableClock());
    fixture.stampOutputLines(kMarkers);
    fixture.acceptSimulatorCommands();
    QVERIFY(fixture.startWithSimulator("on-line.scn"));
    QLocalSocket link;
    ConsoleRecordExchange exchange;
    exchange.init();
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && exchange.logOn(&link));

    QVERIFY(fixture.stepClock(-50));
    QVERIFY2(waitUntil([&] { return fixture.stampedLines().join('\n').contains("clock stepped"); },
                       30000),
             qPrintable(report(fixture)));
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    QVERIFY2(fixture.waitForEvent(2001, 30000), qPrintable(report(fixture)));
    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const QDateTime from = failure.time.addSecs(-5);
    const QDateTime to = failure.time.addSecs(5);
    // Written before it, stamped after the searched seconds.
    bool laterFirst = false;
    for (const AgentFixture::Event &event : fixture.events()) {
        if (event.id == 2001)
            break;
        laterFirst = laterFirst || event.time > to;
    }
    QVERIFY2(laterFirst, qPrintable(report(fixture)));

    DataClass *beginRecord = exchange.record("DATA_ID_BEGIN_SEARCH_EVENTLOG");
    QVERIFY(beginRecord);
    CommandClass *begin = beginRecord->commandMap.value("BEGIN_SEARCH_EVENTLOG");
    begin->argument1 = from;
    begin->argument2 = to;
    const QList<ExternalCommunicationDataClass> began =
        exchange.exchange(&link, "DATA_ID_BEGIN_SEARCH_EVENTLOG");
    QVERIFY(!began.isEmpty());
    const CommandClass beganCommand =
        began.first().commandClassMap().value("BEGIN_SEARCH_EVENTLOG");
    QCOMPARE(beganCommand.result.toInt(), 0);
    const qlonglong handle = beganCommand.itemMap.value("ITEM_EVENTLOG_SEARCH_HANDLE").toLongLong();
    CommandClass *get =
        exchange.record("DATA_ID_GET_SEARCH_EVENTLOG")->commandMap.value("GET_SEARCH_EVENTLOG");
    get->argument1 = handle;
    get->argument2 = 0;
    get->argument3 = 100;
    const QList<ExternalCommunicationDataClass> page =
        exchange.exchange(&link, "DATA_ID_GET_SEARCH_EVENTLOG");
    QVERIFY(!page.isEmpty());
    QList<int> found;
    for (const QVariant &row : page.first()
                                   .commandClassMap()
                                   .value("GET_SEARCH_EVENTLOG")
                                   .listMap.value("ITEM_EVENTLOG_LIST"))
        found << row.value<CommandClass>().itemMap.value("STRUCT_EVENTLOG_ID").toInt();
    QVERIFY2(found.contains(2001), qPrintable(report(fixture)));

    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestScheduleClockSteps)
#include "tst_scheduleclocksteps.moc"
