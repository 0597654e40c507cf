// The computer keeps its power until it has shut down, also when the UPS
// answers its stop order late or not at all, and keeps it when the OS
// shutdown fails. The UPS simulator takes each stop order when it arrives and
// counts its delay from then, whatever it answers; its stamps are set against
// the OS shutdown stub's record of its call.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "RecordMetaTypes.h"
#include "UpsOrderDelay.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtTest>

namespace {
constexpr int kCountdown = 10;

bool writeShutdownSettings(const AgentFixture &fixture, int osSeconds, int countdown = kCountdown)
{
    return fixture.writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                 {{"VERSION", "1.0.0"},
                                  {"WAIT_TIME", QString::number(countdown)},
                                  {"SHUTDOWN_DELAY_TIME", "0"},
                                  {"WAIT_EXTERNAL_CMD_TIME", "0"},
                                  {"SHUTDOWN_EXE_TIME", QString::number(osSeconds)}}) &&
           fixture.writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                                 {{"VERSION", "1.0.0"}, {"UPS_AUTO_STOP", "1"}});
}

bool cancelSent(const AgentFixture &fixture)
{
    return fixture.simulatorLines().contains("ORDER C");
}

// A user's shutdown request from a console, with no delay before it starts.
bool requestUserShutdown()
{
    QLocalSocket link;
    ConsoleRecordExchange records;
    records.init();
    if (!ConsoleRecordExchange::connectLink(&link) || !records.logOn(&link))
        return false;
    const QList<ExternalCommunicationDataClass> reply =
        records.exchange(&link, "DATA_ID_EXEC_USER_SHUTDOWN", {{"ITEM_SHUTDOWN_DELAYTIME_SET", 0}});
    return reply.size() == 1 &&
           reply.first().commandClassMap().value("EXEC_USER_SHUTDOWN").result.toInt() == 0;
}
} // namespace

class TestLateUpsAnswer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerRecordMetaTypes(); }
    void outputKeepsTheOsTimeAfterTheCall_data();
    void outputKeepsTheOsTimeAfterTheCall();
    void silentLineLeavesTheOsItsTime_data();
    void silentLineLeavesTheOsItsTime();
    void lineBackAfterTheUrgentOrderShutsDownOnce_data();
    void lineBackAfterTheUrgentOrderShutsDownOnce();
    void failedOsShutdownKeepsThePower();
    void hungOsShutdownFailsAtItsBound();
};

void TestLateUpsAnswer::outputKeepsTheOsTimeAfterTheCall_data()
{
    QTest::addColumn<QByteArray>("ups");     // how the UPS answers a stop order
    QTest::addColumn<bool>("waitForOutput"); // watch the output go off too
    // Within the agent's 5 s answer time-out: the order is answered and
    // repeated at the call with room for the repeat's own answer.
    QTest::newRow("answer 1.5 s late") << QByteArray("order-answer 1.5\n") << false;
    QTest::newRow("answer 3 s late") << QByteArray("order-answer 3\n") << false;
    // Past the time-out: the UPS counts down an order the agent has no answer
    // to; the agent's reopen of the line must leave it running.
    QTest::newRow("answer after the time-out") << QByteArray("order-answer 6\n") << true;
    // The line's reopens while the call waits happen before the call: the
    // stamped order decides this row.
    QTest::newRow("silent at the order") << QByteArray("order-silent 6\n") << false;
}

void TestLateUpsAnswer::outputKeepsTheOsTimeAfterTheCall()
{
    QFETCH(QByteArray, ups);
    QFETCH(bool, waitForOutput);
    constexpr int osSeconds = 58;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeShutdownSettings(fixture, osSeconds));
    fixture.stampSimulatorReports();
    // The battery lasts 500 s: the output goes off by the order alone.
    const QString scenario = fixture.scenarioCopy("mains-fails.scn", "drain 0.2\n" + ups);
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));

    // Mains off at 5 s, the countdown, the external commands' 5 s, and up to
    // four orders with their time-outs before the call.
    QVERIFY2(QTest::qWaitFor([&] { return !fixture.shutdownCallTimes().isEmpty(); }, 90000),
             qPrintable(fixture.timeline()));
    const QDateTime call = fixture.shutdownCallTimes().first();
    const OrderedStops stops =
        orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), call);
    QVERIFY2(stops.orders > 0, qPrintable(fixture.timeline()));
    // The stop the UPS holds (its last order) leaves the OS its time after the call.
    const qint64 room = stops.lastMs;
    qInfo("the UPS holds a stop %lld ms after the OS shutdown's call", room);
    QVERIFY2(room >= osSeconds * 1000,
             qPrintable(QString::number(room) + " ms\n" + fixture.timeline()));

    if (waitForOutput) {
        const int boundMs = int(QDateTime::currentDateTime().msecsTo(call.addMSecs(room))) + 30000;
        QVERIFY2(QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); },
                                 boundMs),
                 qPrintable(fixture.timeline()));
        const QStringList lines = fixture.simulatorLines();
        const qint64 off = call.msecsTo(fixture.simulatorTimes()[lines.indexOf("OUTPUT OFF")]);
        qInfo("output off %lld ms after the OS shutdown's call", off);
        QVERIFY2(off >= osSeconds * 1000,
                 qPrintable(QString::number(off) + " ms\n" + fixture.timeline()));
        QVERIFY2(!lines.mid(0, lines.indexOf("OUTPUT OFF")).contains("BATTERY EMPTY"),
                 qPrintable(fixture.timeline()));
    }
    // Nothing the agent did after the call took back what the UPS counts down.
    QVERIFY2(!cancelSent(fixture), qPrintable(fixture.timeline()));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QCOMPARE(fixture.stopAgent(), 0);
}

// The line goes silent once the UPS took the first stop order, for 30 s or
// for good: what the agent sends meanwhile is lost, and the UPS counts down
// that order. The OS call must leave the OS its time under it: the call
// waits for the line only while that holds. Judged from the UPS's stamps of
// the orders it took, which it carries out at their delays (the row that
// waits for the output shows it).
void TestLateUpsAnswer::silentLineLeavesTheOsItsTime_data()
{
    QTest::addColumn<QString>("cause"); // "mains", "user", "battery"
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<int>("silence");        // seconds from the order on
    QTest::addColumn<bool>("waitForOutput"); // watch the output go off too
    constexpr int forGood = 100000;
    // 30 s for 20 s: no time for a repeat, the OS is called at once.
    QTest::newRow("power failure, OS 20 s, silent for good") << "mains" << 20 << forGood << false;
    // The line comes back as the output goes off: its reopen after the
    // call takes nothing back.
    QTest::newRow("power failure, OS 20 s, silent 30 s") << "mains" << 20 << 30 << true;
    // Two minutes for 58 s: the call waits for the line up to its bound.
    QTest::newRow("power failure, OS 58 s, silent for good") << "mains" << 58 << forGood << false;
    QTest::newRow("user shutdown, OS 20 s, silent for good") << "user" << 20 << forGood << false;
    QTest::newRow("user shutdown, OS 58 s, silent 30 s") << "user" << 58 << 30 << false;
    // The urgent order: the OS call follows it at once.
    QTest::newRow("low battery, OS 20 s, silent for good") << "battery" << 20 << forGood << false;
    QTest::newRow("low battery, OS 58 s, silent 30 s") << "battery" << 58 << 30 << false;
}

void TestLateUpsAnswer::silentLineLeavesTheOsItsTime()
{
    QFETCH(QString, cause);
    QFETCH(int, osSeconds);
    QFETCH(int, silence);
    QFETCH(bool, waitForOutput);
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // The low battery comes 10 s after mains fails, long before a countdown.
    QVERIFY(writeShutdownSettings(fixture, osSeconds, cause == "battery" ? 600 : kCountdown));
    fixture.stampSimulatorReports();
    const QByteArray silent = "order-silent " + QByteArray::number(silence) + "\n";
    QString scenario;
    if (cause == "mains") {
        // The battery lasts 500 s: the output goes off by the order alone.
        scenario = fixture.scenarioCopy("mains-fails.scn", "drain 0.2\n" + silent);
    } else if (cause == "battery") {
        // Low at 30 %, 10 s after mains fails; empty 300 s later.
        scenario = fixture.scenarioCopy("low-battery.scn", "charge 31\ndrain 0.1\n" + silent);
    } else {
        scenario = fixture.scenarioCopy("on-line.scn", silent);
        QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    }
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));
    if (cause == "user")
        QVERIFY2(requestUserShutdown(), qPrintable(fixture.timeline()));

    // Mains off at 5 s (a low battery 13 s after the start), the countdown,
    // the external commands' 5 s, the order's 5 s time-out, and the call's
    // hold of 20 s with the try under way.
    QVERIFY2(QTest::qWaitFor([&] { return !fixture.shutdownCallTimes().isEmpty(); }, 90000),
             qPrintable(fixture.timeline()));
    const QDateTime call = fixture.shutdownCallTimes().first();
    const auto stops = [&] {
        return orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), call);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(stops().orders > 0, qPrintable(fixture.timeline()), 10000);
    const OrderedStops ordered = stops();
    qInfo("OS called %lld ms before the earliest stop ordered; the UPS holds a stop %lld ms "
          "after the call (%s)",
          ordered.earliestMs, ordered.lastMs, qPrintable(ordered.last));
    const QString story = QString::number(ordered.earliestMs) + " ms, " +
                          QString::number(ordered.lastMs) + " ms\n" + fixture.timeline();
    // The stop in force leaves the OS its time, and the call came no later
    // than the earliest stop any order took allows (a second for the stamps).
    QVERIFY2(ordered.lastMs >= osSeconds * 1000, qPrintable(story));
    QVERIFY2(ordered.earliestMs >= osSeconds * 1000 - 1000, qPrintable(story));

    if (waitForOutput) {
        const int boundMs =
            int(QDateTime::currentDateTime().msecsTo(call.addMSecs(ordered.lastMs))) + 30000;
        QVERIFY2(QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); },
                                 boundMs),
                 qPrintable(fixture.timeline()));
        const QStringList lines = fixture.simulatorLines();
        const qint64 off = call.msecsTo(fixture.simulatorTimes()[lines.indexOf("OUTPUT OFF")]);
        qInfo("output off %lld ms after the OS shutdown's call", off);
        QVERIFY2(off >= osSeconds * 1000,
                 qPrintable(QString::number(off) + " ms\n" + fixture.timeline()));
        QVERIFY2(!lines.mid(0, lines.indexOf("OUTPUT OFF")).contains("BATTERY EMPTY"),
                 qPrintable(fixture.timeline()));
    }
    QVERIFY2(!cancelSent(fixture), qPrintable(fixture.timeline()));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QCOMPARE(fixture.stopAgent(), 0);
}

// The battery is low, the urgent order goes out and the line goes silent
// for a while: when it answers again, the agent's reopen finds the battery
// still low, which it knew. The shutdown under way is not started again: one
// 3001, one OS call, no order after the call, and the output goes off by the
// first order, the OS time after the call.
void TestLateUpsAnswer::lineBackAfterTheUrgentOrderShutsDownOnce_data()
{
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<int>("silence"); // seconds from the order on
    QTest::addColumn<bool>("fault");  // a hardware fault (3010) since the start
    QTest::newRow("OS 20 s, silent 15 s") << 20 << 15 << false;
    QTest::newRow("OS 58 s, silent 15 s") << 58 << 15 << false;
    QTest::newRow("OS 58 s, silent 30 s") << 58 << 30 << false;
    QTest::newRow("OS 20 s, silent 15 s, a fault") << 20 << 15 << true;
}

void TestLateUpsAnswer::lineBackAfterTheUrgentOrderShutsDownOnce()
{
    QFETCH(int, osSeconds);
    QFETCH(int, silence);
    QFETCH(bool, fault);
    constexpr int batteryLow = 3001, osShutdown = 3009, upsFound = 1002, hardwareFault = 3010;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeShutdownSettings(fixture, osSeconds, 600));
    fixture.stampSimulatorReports();
    // Low at 30 %, 10 s after mains fails; empty long after the order's stop.
    // The fault comes once mains is off, which the scenario plays at 3 s.
    const QString scenario = fixture.scenarioCopy(
        "low-battery.scn", "charge 31\ndrain 0.1\norder-silent " + QByteArray::number(silence) +
                               "\n" + (fault ? "at 4 fault 05\n" : ""));
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));

    QVERIFY2(QTest::qWaitFor([&] { return !fixture.shutdownCallTimes().isEmpty(); }, 60000),
             qPrintable(fixture.timeline()));
    const QDateTime call = fixture.shutdownCallTimes().first();
    // The line answers again, and the agent has the UPS back, before the
    // order the UPS took stops the output.
    QVERIFY2(fixture.waitForEvent(upsFound, 90000, osShutdown), qPrintable(fixture.timeline()));
    const OrderedStops first =
        orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), call);
    QVERIFY2(first.orders > 0, qPrintable(fixture.timeline()));
    const int boundMs =
        int(QDateTime::currentDateTime().msecsTo(call.addMSecs(first.lastMs))) + 30000;
    QVERIFY2(
        QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); }, boundMs),
        qPrintable(fixture.timeline()));
    const QStringList lines = fixture.simulatorLines();
    const QList<QDateTime> times = fixture.simulatorTimes();
    const QDateTime off = times[lines.indexOf("OUTPUT OFF")];
    QVERIFY2(fixture.firstEvent(upsFound, osShutdown).time <= off, qPrintable(fixture.timeline()));
    qInfo("output off %lld ms after the OS shutdown's call", call.msecsTo(off));

    const QList<int> ids = fixture.eventIds();
    QVERIFY2(ids.count(batteryLow) == 1 && ids.count(osShutdown) == 1,
             qPrintable(fixture.timeline()));
    QVERIFY2(ids.count(hardwareFault) == (fault ? 1 : 0), qPrintable(fixture.timeline()));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    // Repeats of the order go out before the call only.
    for (int i = 0; i < lines.size() && i < times.size(); ++i) {
        QVERIFY2(!lines[i].startsWith("ORDER") || times[i] <= call,
                 qPrintable(lines[i] + " after the call\n" + fixture.timeline()));
    }
    QVERIFY2(call.msecsTo(off) >= osSeconds * 1000, qPrintable(fixture.timeline()));
    QVERIFY2(!lines.mid(0, lines.indexOf("OUTPUT OFF")).contains("BATTERY EMPTY"),
             qPrintable(fixture.timeline()));
    QCOMPARE(fixture.stopAgent(), 0);
}

// The OS shutdown fails: the agent says so in its event log and takes back
// the stop order it sent, so the running computer keeps its power. Mains
// stays off: once the agent has the UPS again, the failure starts a new
// countdown, and the next OS shutdown, which works, keeps its time too.
void TestLateUpsAnswer::failedOsShutdownKeepsThePower()
{
    constexpr int osSeconds = 20;
    constexpr int osShutdownFailed = 3028;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeShutdownSettings(fixture, osSeconds));
    fixture.stampSimulatorReports();
    const QString scenario = fixture.scenarioCopy("mains-fails.scn", "drain 0.2\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY(fixture.installShutdownStub(1));

    QVERIFY2(fixture.waitForEvent(osShutdownFailed, 60000), qPrintable(fixture.timeline()));
    QVERIFY2(QTest::qWaitFor([&] { return cancelSent(fixture); }, 10000),
             qPrintable(fixture.timeline()));
    QVERIFY(fixture.installShutdownStub(0));
    QStringList lines = fixture.simulatorLines();
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    QVERIFY2(order >= 0 && order < lines.indexOf("ORDER C"), qPrintable(fixture.timeline()));
    const QDateTime firstStop =
        fixture.simulatorTimes()[order].addSecs(upsOrderDelaySeconds(lines[order]));
    // The event follows the OS shutdown's event and the call.
    QVERIFY(fixture.firstEvent(3009).id == 3009);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QVERIFY(fixture.diagnosticLog().contains("exit status 1"));

    // The agent lets the UPS go for 20 s after a shutdown, then the
    // countdown, the external commands' 5 s and the order.
    QVERIFY2(QTest::qWaitFor([&] { return fixture.shutdownCallTimes().size() >= 2; }, 90000),
             qPrintable(fixture.timeline()));
    QVERIFY2(fixture.firstEvent(2001, osShutdownFailed).id == 2001, qPrintable(fixture.timeline()));
    QVERIFY2(fixture.firstEvent(3002, osShutdownFailed).id == 3002, qPrintable(fixture.timeline()));
    const QDateTime secondCall = fixture.shutdownCallTimes()[1];
    QVERIFY2(fixture.firstEvent(2001, osShutdownFailed).time.msecsTo(secondCall) >=
                 kCountdown * 1000 - 1000,
             qPrintable(fixture.timeline()));
    const auto stops = [&] {
        return orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), secondCall);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(stops().orders > 1, qPrintable(fixture.timeline()), 10000);
    const int boundMs =
        int(QDateTime::currentDateTime().msecsTo(secondCall.addMSecs(stops().lastMs))) + 30000;
    QVERIFY2(
        QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); }, boundMs),
        qPrintable(fixture.timeline()));
    lines = fixture.simulatorLines();
    const QDateTime off = fixture.simulatorTimes()[lines.indexOf("OUTPUT OFF")];
    qInfo("output off %lld ms after the second OS shutdown's call, %lld ms after the first "
          "order's stop",
          secondCall.msecsTo(off), firstStop.msecsTo(off));
    // The first order was taken back: the output outlived its stop, and went
    // off only by the second shutdown's order, the OS time after its call.
    QVERIFY2(off > firstStop.addSecs(1), qPrintable(fixture.timeline()));
    QVERIFY2(secondCall.msecsTo(off) >= osSeconds * 1000, qPrintable(fixture.timeline()));
    QVERIFY2(!lines.mid(0, lines.indexOf("OUTPUT OFF")).contains("BATTERY EMPTY"),
             qPrintable(fixture.timeline()));
    QCOMPARE(fixture.shutdownCalls(), QStringList({"-h now", "-h now"}));
    QCOMPARE(fixture.eventIds().count(osShutdownFailed), 1);
    QVERIFY2(fixture.agentRunning(), qPrintable(fixture.timeline()));
    QCOMPARE(fixture.stopAgent(), 0);
}

// The OS shutdown command hangs, then fails. While it runs the agent goes on
// serving: a console's logon is answered and the UPS's change is logged. The
// command had the OS time (10 s, under the order's 18 s less the cancel's
// answer wait): the failure is handled then, not when the command ends.
void TestLateUpsAnswer::hungOsShutdownFailsAtItsBound()
{
    constexpr int osSeconds = 10;
    constexpr int hangSeconds = 40;
    constexpr int osShutdownFailed = 3028;
    constexpr int inputNormal = 1001;
    constexpr int runOsShutdown = 3009;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeShutdownSettings(fixture, osSeconds));
    fixture.acceptSimulatorCommands();
    const QString scenario = fixture.scenarioCopy("mains-fails.scn", "drain 0.2\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY(fixture.installShutdownStub(1, hangSeconds));

    QVERIFY2(QTest::qWaitFor([&] { return !fixture.shutdownCallTimes().isEmpty(); }, 60000),
             qPrintable(fixture.timeline()));
    const QDateTime call = fixture.shutdownCallTimes().first();
    ConsoleRecordExchange records;
    records.init();
    QLocalSocket link;
    QElapsedTimer answer;
    answer.start();
    const bool loggedOn = ConsoleRecordExchange::connectLink(&link) && records.logOn(&link);
    const qint64 answerMs = answer.elapsed();
    qInfo("a connection and logon %lld ms into the command answered in %lld ms",
          call.msecsTo(QDateTime::currentDateTime()) - answerMs, answerMs);
    QVERIFY2(loggedOn && answerMs < 1000,
             qPrintable(QString::number(answerMs) + " ms\n" + fixture.timeline()));
    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    QVERIFY2(fixture.waitForEvent(osShutdownFailed, (osSeconds + 15) * 1000),
             qPrintable(fixture.timeline()));
    const AgentFixture::Event failed = fixture.firstEvent(osShutdownFailed);
    // The first 1001 is the agent's start, on mains.
    const AgentFixture::Event mainsBack = fixture.firstEvent(inputNormal, runOsShutdown);
    const qint64 failedMs = call.msecsTo(failed.time);
    qInfo("OS shutdown failed %lld ms after its call, mains back logged %lld ms after it", failedMs,
          call.msecsTo(mainsBack.time));
    // Mains came back while the command ran, and it was logged then.
    QVERIFY2(mainsBack.id == inputNormal && mainsBack.time > call && mainsBack.time < failed.time,
             qPrintable(fixture.timeline()));
    // Judged at its bound: no sooner than the OS time less what the order
    // left (the call follows the order by up to 2 s), long before the hang
    // would have ended.
    QVERIFY2(failedMs >= (osSeconds - 3) * 1000 && failedMs < (osSeconds + 5) * 1000,
             qPrintable(QString::number(failedMs) + " ms\n" + fixture.timeline()));
    QVERIFY2(QTest::qWaitFor([&] { return cancelSent(fixture); }, 10000),
             qPrintable(fixture.timeline()));
    QVERIFY2(fixture.diagnosticLog().contains("still running"),
             qPrintable(fixture.diagnosticLog()));
    // The command was ended, and the agent reaped it.
    const qint64 stub = fixture.shutdownStubPid();
    QVERIFY(stub > 0);
    QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(stub)),
                              qPrintable(fixture.timeline()), 10000);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QCOMPARE(fixture.eventIds().count(osShutdownFailed), 1);
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLateUpsAnswer)
#include "tst_lateupsanswer.moc"
