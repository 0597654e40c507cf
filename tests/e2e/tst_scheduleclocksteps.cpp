// A one-time scheduled shutdown in the real agent while its wall clock is
// stepped (libfaketime; the monotonic clock runs on, as under NTP) or the
// agent is stopped over its minute check: the warning comes the warning time
// before the schedule's wall minute, or at once when that has passed; the run
// comes at the minute, or at once when late; a run whose minute the clock
// jumped far past is reported as missed, and never warned of; no run is made
// twice, and a run made while the clock ran a day ahead does not cost the
// next day's. A log search after a backward step finds what was written since.
// Minutes are real here: ctest runs each case as a test of its own, side by
// side.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"
#include "SingleOperationLocalServer.h"
#include "WaitUntil.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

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

// The tray daemon's socket, where the agent's notices arrive: keeps each as
// its command and warning count, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(45)".
class StandInTray : public QObject
{
public:
    StandInTray()
    {
        connect(&server, &SingleOperationLocalServer::requestData, this,
                [this](const QString &key, const QVariant &notice, const QVariantList &) {
                    const QVariantMap map = notice.toMap();
                    frames << map.value("COMMAND").toString() + "(" +
                                  map.value("WARN_COUNT").toString() + ")";
                    server.svrResponseData(key, QVariant("ACK"), QVariantList());
                });
    }
    ~StandInTray() override { server.closeServer(); }
    StandInTray(const StandInTray &) = delete;
    StandInTray &operator=(const StandInTray &) = delete;

    // In the agent's socket directory, which the agent makes at its start.
    bool listen()
    {
        const QString name = QStringLiteral("TRAYLET_CLIENT_LOCAL_SERVER");
        return server.openServer(name) &&
               waitUntil([&] { return QFileInfo::exists(MAC_TEMPORARY() + name); }, 10000);
    }
    QStringList scheduleWarnings() const
    {
        return frames.filter("NOTIFY_SCHEDULE_SHUTDOWN_WARNING");
    }

private:
    SingleOperationLocalServer server;
    QStringList frames;
};
} // namespace

class TestScheduleClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepBetweenAnnounceAndRun_data();
    void stepBetweenAnnounceAndRun();
    void forwardStepOverTheAnnouncingMinute();
    void forwardStepBeforeTheWarning();
    void backwardStepAfterTheRun();
    void stallOverTheAnnouncingCheck();
    void searchAfterBackwardStep();
    void summerTimeChange_data();
    void summerTimeChange();
    void dayAheadStartCorrected();
    void lastRunStoredADayAhead();
    void runMadeADayAheadThenCorrected();
    void twoQuickSteps();

private:
    // Writes the settings of a schedule warned warning seconds before its run.
    bool writeSchedule(AgentFixture &fixture, int warning, const QString &record,
                       const QString &lastRuns = QString());
    // Lines of the agent's output, or of its diagnostic log when it holds
    // more of them, that contain text.
    static int loggedCount(const AgentFixture &fixture, const QString &text);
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

void TestScheduleClockSteps::initTestCase()
{
    // The agents inherit the zone; the summer-time cases need one that has
    // summer time, and the others keep clear of its changes.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

bool TestScheduleClockSteps::writeSchedule(AgentFixture &fixture, int warning,
                                           const QString &record, const QString &lastRuns)
{
    if (!fixture.writeSettings(
            "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
            {{"VERSION", "1.0.0"}, {"SHUTDOWN_DELAY_TIME", "1"}, {"WAIT_EXTERNAL_CMD_TIME", "1"}}))
        return false;
    AgentFixture::Values values{{"VERSION", "1.0.0"},
                                {"PRE_SHUTDOWN_WARNING_SECONDS", QString::number(warning)},
                                {"SCHEDULE_DATA", "{" + record + "}"}};
    if (!lastRuns.isEmpty())
        values.append({"LAST_RUN_DATA", lastRuns});
    return fixture.writeSettings("scheduler.ini", "SCHEDULER", values);
}

int TestScheduleClockSteps::loggedCount(const AgentFixture &fixture, const QString &text)
{
    const int output = QString::fromUtf8(fixture.agentOutput()).count(text);
    return std::max(output, fixture.diagnosticLog().count(text));
}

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

// Ten minutes forward after the minute check that announced the run, before
// its warning: the run is missed, and the warning whose wait was posted before
// the step warns of nothing when it comes (no event, no countdown).
void TestScheduleClockSteps::forwardStepBeforeTheWarning()
{
    constexpr int warning = 45;
    AgentFixture fixture;
    QVERIFY(start(fixture, warning, 75, true));
    StandInTray tray;
    QVERIFY(tray.listen());
    // The check a minute before the run announces it; the warning is due 15 s
    // later.
    QVERIFY2(waitForCheck(fixture, runAt.addSecs(-60), 150000), qPrintable(report(fixture)));
    QVERIFY(fixture.stepClock(600));

    const QString missed = "missed its run of " + when;
    QVERIFY2(waitUntil([&] { return fixture.diagnosticLog().contains(missed); }, 30000),
             qPrintable(report(fixture)));
    // The next minute check comes 45 s after the warning's wait has ended:
    // whatever that did has been logged and has reached the tray.
    QVERIFY2(waitForCheck(fixture, runAt.addSecs(600 - 1), 120000), qPrintable(report(fixture)));
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY2(!fixture.eventIds().contains(2002), qPrintable(report(fixture)));
    QVERIFY(!fixture.eventIds().contains(2012));
    QVERIFY(!fixture.eventIds().contains(3003));
    QVERIFY2(tray.scheduleWarnings().isEmpty(), qPrintable(tray.scheduleWarnings().join('\n')));
    QCOMPARE(fixture.diagnosticLog().count(missed), 1);
    QVERIFY(fixture.shutdownCalls().isEmpty());
}

// Back after the run to before the minute that announces it: the minute
// comes round again, the run does not, nor its warning.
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
    // The run's minute less a minute announces it; the step lands before
    // that check whenever the shutdown that followed the run took under 70 s.
    QVERIFY(fixture.agentNow().msecsTo(runAt) > -70000);
    QVERIFY(fixture.stepClock(-130));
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
    // The test and its agent in a process group of their own: in a group
    // that nothing outside it holds (the test started from a shell that has
    // gone), the kernel hangs up and continues a stopped member as soon as
    // any other process of the group ends, and the stall would not be the
    // case's own.
    QVERIFY(::getpgrp() == ::getpid() || ::setpgid(0, 0) == 0);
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

void TestScheduleClockSteps::summerTimeChange_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("warning");          // seconds
    QTest::addColumn<QDateTime>("agentStart"); // the agent's clock when started
    QTest::addColumn<QDateTime>("warnAt");     // invalid: warned at once
    QTest::addColumn<QDateTime>("runAt");

    // 2027-03-28 in Europe/Berlin: 02:00 CET is 03:00 CEST (01:00 UTC).
    // Started 40 s before the end of the gap with a warning of 20 s: the
    // warning comes at its own time, well after the start.
    const QDateTime springStart(QDate(2027, 3, 28), QTime(0, 59, 20), Qt::UTC);
    const QDateTime springWarn(QDate(2027, 3, 28), QTime(0, 59, 40), Qt::UTC);
    const QDateTime springRun(QDate(2027, 3, 28), QTime(1, 0), Qt::UTC);
    const int springWarning = 20;
    QTest::newRow("spring, once at 02:00") << "1,0,0,0,2027-03-28 02:00,0,0,\"\"" << springWarning
                                           << springStart << springWarn << springRun;
    QTest::newRow("spring, once at 02:30") << "1,0,0,0,2027-03-28 02:30,0,0,\"\"" << springWarning
                                           << springStart << springWarn << springRun;
    QTest::newRow("spring, daily at 02:30") << "1,0,1,0,2027-03-01 02:30,0,0,\"\"" << springWarning
                                            << springStart << springWarn << springRun;
    QTest::newRow("spring, once at 03:00") << "1,0,0,0,2027-03-28 03:00,0,0,\"\"" << springWarning
                                           << springStart << springWarn << springRun;
    // 2027-10-31: 03:00 CEST is 02:00 CET; started at 02:00:20 CET, after the
    // first 02:01 (CEST) has passed: run at 02:01 CET, warned at once (the
    // warning is longer than what is left).
    QTest::newRow("autumn, once at 02:01, started in the repeated hour")
        << "1,0,0,0,2027-10-31 02:01,0,0,\"\"" << 45
        << QDateTime(QDate(2027, 10, 31), QTime(1, 0, 20), Qt::UTC) << QDateTime()
        << QDateTime(QDate(2027, 10, 31), QTime(1, 1), Qt::UTC);
}

// Runs at the instants cron gives local minutes at summer-time changes: a
// minute the spring change skips runs at the end of the gap, warned as any
// other; one the autumn change repeats runs once, never early.
void TestScheduleClockSteps::summerTimeChange()
{
    QFETCH(QString, record);
    QFETCH(int, warning);
    QFETCH(QDateTime, agentStart);
    QFETCH(QDateTime, warnAt);
    QFETCH(QDateTime, runAt);

    AgentFixture fixture;
    QVERIFY(fixture.isValid() && fixture.installShutdownStub());
    QVERIFY(fixture.useSteppableClock());
    QVERIFY(fixture.stepClock(QDateTime::currentDateTimeUtc().secsTo(agentStart)));
    QVERIFY(writeSchedule(fixture, warning, record));
    fixture.stampOutputLines(kMarkers);
    // The run is announced while the agent starts, before it logs its start.
    const QDateTime started = fixture.agentNow();
    QVERIFY(fixture.startAgent());
    this->runAt = runAt.toLocalTime();

    const bool daily = record.startsWith("1,0,1,");
    const int warned = daily ? 2011 : 2002;
    const int run = daily ? 3025 : 3003;
    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(run, bound), qPrintable(report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);

    // The log's local times do not tell the two instances of an autumn
    // minute apart: the times of day are compared, on the run's day.
    const auto late = [&](int id, const QDateTime &expected) {
        const AgentFixture::Event event = fixture.firstEvent(id);
        if (event.id != id || event.time.date() != expected.toLocalTime().date())
            return 1LL << 40;
        return qint64(expected.toLocalTime().time().msecsTo(event.time.time()));
    };
    const qint64 warnedLate = late(warned, warnAt.isValid() ? warnAt : started);
    const qint64 ranLate = late(run, runAt);
    // Warned at once: after the start, and at least 10 s before the run.
    const qint64 warnedBound = warnAt.isValid() ? 2000 : started.msecsTo(runAt) - 10000;
    QVERIFY2(warnedLate >= 0 && warnedLate <= warnedBound,
             qPrintable(QString::number(warnedLate) + "\n" + report(fixture)));
    QVERIFY2(ranLate >= 0 && ranLate <= 3000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QCOMPARE(fixture.eventIds().count(warned), 1);
    QCOMPARE(fixture.eventIds().count(run), 1);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
}

// Started with its clock a day ahead, then set right (as NTP does at boot):
// the daily run of the real day is made at its minute.
void TestScheduleClockSteps::dayAheadStartCorrected()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid() && fixture.installShutdownStub());
    QVERIFY(fixture.useSteppableClock());
    runAt = minuteAfter(QDateTime::currentDateTime(), 75);
    QVERIFY(fixture.stepClock(86400));
    QVERIFY(writeSchedule(fixture, kWarning,
                          "1,0,1,0,2000-01-01 " + runAt.toString("hh:mm") + ",0,0,\"\""));
    fixture.stampOutputLines(kMarkers);
    QVERIFY(fixture.startAgent());
    QVERIFY(fixture.stepClock(-86400));

    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3025, bound), qPrintable(report(fixture)));
    const qint64 ranLate = lateness(fixture, 3025, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(2011), 1);
    QCOMPARE(fixture.eventIds().count(3025), 1);
}

// A last run stored a day ahead (made while the clock ran ahead) does not
// stop today's run; the agent says so once.
void TestScheduleClockSteps::lastRunStoredADayAhead()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid() && fixture.installShutdownStub());
    runAt = minuteAfter(fixture.agentNow(), 75);
    QVERIFY(writeSchedule(fixture, kWarning,
                          "1,0,1,0,2000-01-01 " + runAt.toString("hh:mm") + ",0,0,\"\"",
                          "{1," + runAt.addDays(1).toString("yyyy-MM-dd hh:mm") + "}"));
    fixture.stampOutputLines(kMarkers);
    QVERIFY(fixture.startAgent());

    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3025, bound), qPrintable(report(fixture)));
    const qint64 ranLate = lateness(fixture, 3025, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(loggedCount(fixture, "lies ahead of the clock"), 1);
    QCOMPARE(fixture.eventIds().count(3025), 1);
}

// A daily run made while the clock ran a day ahead, then the clock set right
// (-1 day): the stored run is taken as made a day earlier, so the run of the
// next day, the one it named, is warned of and made. The day is crossed by a
// step forward to shortly before it.
void TestScheduleClockSteps::runMadeADayAheadThenCorrected()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid() && fixture.installShutdownStub());
    QVERIFY(fixture.useSteppableClock());
    QVERIFY(fixture.stepClock(86400));
    const QDateTime made = fixture.agentNow();
    runAt = QDateTime(made.date(), QTime(made.time().hour(), made.time().minute()));
    when = runAt.toString("yyyy-MM-dd hh:mm");
    QVERIFY(writeSchedule(fixture, kWarning,
                          "1,0,1,0,2000-01-01 " + runAt.toString("hh:mm") + ",0,0,\"\"",
                          "{1," + when + "}"));
    fixture.stampOutputLines(kMarkers);
    QVERIFY(fixture.startAgent());
    StandInTray tray;
    QVERIFY(tray.listen());
    const int stepped = fixture.stampedLines().size();
    QVERIFY(fixture.stepClock(-86400));
    // Acted on before the next step, which would otherwise be added to it.
    QVERIFY2(waitUntil(
                 [&] {
                     return fixture.stampedLines().mid(stepped).join('\n').contains(
                         "clock stepped");
                 },
                 30000),
             qPrintable(report(fixture)));
    QVERIFY(fixture.stepClock(fixture.agentNow().secsTo(runAt.addSecs(-40))));
    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3025, bound), qPrintable(report(fixture)));
    const qint64 warnedLate = lateness(fixture, 2011, runAt.addSecs(-kWarning));
    QVERIFY2(warnedLate >= 0 && warnedLate <= 2000,
             qPrintable(QString::number(warnedLate) + "\n" + report(fixture)));
    const qint64 ranLate = lateness(fixture, 3025, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QVERIFY(waitUntil([&] { return !tray.scheduleWarnings().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(2011), 1);
    QCOMPARE(fixture.eventIds().count(3025), 1);
    QCOMPARE(tray.scheduleWarnings(),
             QStringList{QString("NOTIFY_SCHEDULE_SHUTDOWN_WARNING(%1)").arg(kWarning)});
    const QString moved = "is taken as made at " + runAt.addDays(-1).toString("yyyy-MM-dd hh:mm");
    QCOMPARE(loggedCount(fixture, moved), 1);
    QCOMPARE(loggedCount(fixture, "lies ahead of the clock"), 0);
}

// Two hours forward and back 0.9 s later, about when the warning is due: one
// warning, nothing reported missed, the run at its minute.
void TestScheduleClockSteps::twoQuickSteps()
{
    constexpr int warning = 30;
    AgentFixture fixture;
    QVERIFY(start(fixture, warning, 75, true));
    QVERIFY2(waitForCheck(fixture, runAt.addSecs(-60), 150000), qPrintable(report(fixture)));
    QVERIFY(waitUntil([&] { return fixture.agentNow() >= runAt.addSecs(-warning - 1); }, 60000));
    QVERIFY(fixture.stepClock(2 * 3600));
    QTest::qWait(900); // the gap between the steps is what the case does
    QVERIFY(fixture.stepClock(-2 * 3600));

    const int bound = int(fixture.agentNow().msecsTo(runAt)) + 30000;
    QVERIFY2(fixture.waitForEvent(3003, bound), qPrintable(report(fixture)));
    const qint64 ranLate = lateness(fixture, 3003, runAt);
    QVERIFY2(ranLate >= 0 && ranLate <= 2000,
             qPrintable(QString::number(ranLate) + "\n" + report(fixture)));
    QVERIFY(waitUntil([&] { return !fixture.shutdownCalls().isEmpty(); }, 30000));
    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY2(fixture.eventIds().count(2002) == 1, qPrintable(report(fixture)));
    QCOMPARE(fixture.eventIds().count(3003), 1);
    QVERIFY2(loggedCount(fixture, "missed its run") == 0, qPrintable(report(fixture)));
}

QTEST_GUILESS_MAIN(TestScheduleClockSteps)
#include "tst_scheduleclocksteps.moc"
