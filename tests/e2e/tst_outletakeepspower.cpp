// Outlet A has no control and powers this computer: the real agent never has
// the UPS switch it off before the OS has had its shutdown time after the OS
// shutdown's call, whatever the stored outlet times say and whatever steps
// the UPS takes its delay in. The output's switching is timed by the UPS
// simulator's own clock against the OS shutdown stub's record of its call.

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "RecordMetaTypes.h"
#include "UpsOrderDelay.h"

#include <QLocalSocket>
#include <QtTest>

namespace {
constexpr int kOsSeconds = 20;

bool writeOsTime(const AgentFixture &fixture, int seconds = kOsSeconds)
{
    return fixture.writeSettings(
        "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
        {{"VERSION", "1.0.0"}, {"SHUTDOWN_EXE_TIME", QString::number(seconds)}});
}

// The output off by the UPS's order, and how long after the OS shutdown's
// call; -1 when it did not go off by an order within boundMs.
qint64 outputOffAfterCall(AgentFixture &fixture, int boundMs)
{
    if (!QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); },
                         boundMs) ||
        !QTest::qWaitFor([&] { return !fixture.shutdownCallTimes().isEmpty(); }, 10000))
        return -1;
    const QStringList lines = fixture.simulatorLines();
    const int off = lines.indexOf("OUTPUT OFF");
    if (AgentFixture::indexOfPrefix(lines, "ORDER S") < 0 ||
        AgentFixture::indexOfPrefix(lines, "ORDER S") > off ||
        lines.mid(0, off).contains("BATTERY EMPTY"))
        return -1;
    return fixture.shutdownCallTimes().first().msecsTo(fixture.simulatorTimes()[off]);
}

// One UPS order, then the OS shutdown, then the output off no sooner than
// the OS time after that call, by the UPS's clock.
void verifyOutputOffAfterOsTime(AgentFixture &fixture, int boundMs)
{
    const qint64 afterCall = outputOffAfterCall(fixture, boundMs);
    qInfo("output off %lld ms after the OS shutdown's call", afterCall);
    QVERIFY2(afterCall >= kOsSeconds * 1000,
             qPrintable(QString::number(afterCall) + " ms\n" + fixture.timeline()));
    const QStringList lines = fixture.simulatorLines();
    QCOMPARE(lines.filter(QRegularExpression("^ORDER S")).size(), 1);
    // 20 s, the 2 s in which the OS call follows the order and the 5 s the
    // order's answer may take, as the UPS takes delays: in tenths of a
    // minute, rounded up.
    const QString order = lines[AgentFixture::indexOfPrefix(lines, "ORDER S")];
    QVERIFY2(order.endsWith(".5"), qPrintable(order));
}

int outletALogLines(const AgentFixture &fixture)
{
    return fixture.diagnosticLog().count("CONCENT_A_OTHER_TIME=");
}

// A one-time schedule at the next minute with a warning time that reaches
// back past now: it runs at that minute, from the agent's start. With
// restartMinutes the UPS starts again that long after the run.
QDateTime writeScheduleAtNextMinute(const AgentFixture &fixture, int restartMinutes = 0)
{
    QDateTime runAt = QDateTime::currentDateTime().addSecs(75);
    runAt.setTime(QTime(runAt.time().hour(), runAt.time().minute()));
    const QString when = runAt.toString("yyyy-MM-dd hh:mm");
    const bool written =
        fixture.writeSettings("scheduler.ini", "SCHEDULER",
                              {{"VERSION", "1.0.0"},
                               {"PRE_SHUTDOWN_WARNING_SECONDS", "600"},
                               {"SCHEDULE_DATA", QStringLiteral("{1,0,0,0,%1,%2,%3,\"\"}")
                                                     .arg(when)
                                                     .arg(restartMinutes > 0 ? 1 : 0)
                                                     .arg(restartMinutes)}});
    return written ? runAt : QDateTime();
}
} // namespace

// Three agents at once, each in a data root of its own, so that the waits
// overlap: a mains failure and a scheduled shutdown with every setting but
// the OS time at its default, and a mains failure with outlet A stored below
// the OS time.
class TestOutletAKeepsPower : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerRecordMetaTypes(); }
    void outletAStopsAfterTheOsTime();
    void outputStaysOnAfterAMinuteOsTime_data();
    void outputStaysOnAfterAMinuteOsTime();
};

void TestOutletAKeepsPower::outletAStopsAfterTheOsTime()
{
    AgentFixture fresh;
    AgentFixture stored;
    AgentFixture scheduled;
    for (AgentFixture *fixture : {&fresh, &stored, &scheduled}) {
        QVERIFY(fixture->isValid());
        QVERIFY(writeOsTime(*fixture));
        fixture->stampSimulatorReports();
    }
    QVERIFY(stored.writeSettings("ShutdownUPSParam.ini", "SHUTDOWN_UPS_PARAM",
                                 {{"VERSION", "1.0.0"}, {"CONCENT_A_OTHER_TIME", "5"}}));
    const QDateTime runAt = writeScheduleAtNextMinute(scheduled);
    QVERIFY(runAt.isValid());
    QVERIFY(scheduled.startWithSimulator("on-line.scn"));
    QVERIFY(fresh.startWithSimulator("mains-fails.scn"));
    QVERIFY(stored.startWithSimulator("mains-fails.scn"));

    // The schedule's minute, the default 60 s countdown, then the wait for
    // external commands and the order's delay.
    const int scheduleBound = int(QDateTime::currentDateTime().msecsTo(runAt)) + 90000;
    verifyOutputOffAfterOsTime(scheduled, scheduleBound);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(scheduled.firstEvent(3003).id == 3003, qPrintable(scheduled.timeline()));
    for (AgentFixture *fixture : {&fresh, &stored}) {
        QVERIFY2(fixture->firstEvent(2001).id == 2001, qPrintable(fixture->timeline()));
        verifyOutputOffAfterOsTime(*fixture, 150000);
        if (QTest::currentTestFailed())
            return;
    }

    for (AgentFixture *fixture : {&fresh, &stored, &scheduled}) {
        QCOMPARE(fixture->shutdownCalls(), QStringList{"-h now"});
        QCOMPARE(fixture->stopAgent(), 0);
    }
    // A stored time the agent does not use is said once, and kept.
    QCOMPARE(outletALogLines(stored), 1);
    QCOMPARE(stored.iniValue("ShutdownUPSParam.ini", "CONCENT_A_OTHER_TIME"), QStringLiteral("5"));
    QCOMPARE(outletALogLines(fresh), 0);
    QCOMPARE(outletALogLines(scheduled), 0);
}

// An OS time of whole minutes lands on the UPS's delay steps: the order goes
// out a moment before the OS call, so it must reach the next step. One row a
// run, each a ctest test of its own. The user's order, a kind no other row
// makes, is followed until the output goes off (two minutes after the
// call); the others are judged at the call from the orders the UPS stamped,
// as the rows of a 20 s OS time see the same kinds carried out.
void TestOutletAKeepsPower::outputStaysOnAfterAMinuteOsTime_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("order"); // the UPS's order, its delay left out
    QTest::addColumn<bool>("waitsForOutput");
    QTest::newRow("mains failure") << "mains"
                                   << "^ORDER S[.\\d]" << false;
    QTest::newRow("user shutdown") << "user"
                                   << "^ORDER Scr" << true;
    QTest::newRow("schedule with restart") << "schedule"
                                           << "^ORDER S[.\\d].*R\\d{5}$" << false;
}

void TestOutletAKeepsPower::outputStaysOnAfterAMinuteOsTime()
{
    QFETCH(QString, kind);
    QFETCH(QString, order);
    QFETCH(bool, waitsForOutput);
    constexpr int osSeconds = 60;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeOsTime(fixture, osSeconds));
    fixture.stampSimulatorReports();
    QString scenario = QStringLiteral("on-line.scn");
    // After the run's minute, the order's steps and its delay.
    int boundMs = 150000;
    if (kind == "mains") {
        // The battery lasts 500 s: the output goes off by the order alone.
        scenario = fixture.scenarioCopy("mains-fails.scn", "drain 0.2\n");
        QVERIFY(!scenario.isEmpty());
        boundMs += 70000; // the mains failure's 60 s countdown
    } else if (kind == "schedule") {
        const QDateTime runAt = writeScheduleAtNextMinute(fixture, 30);
        QVERIFY(runAt.isValid());
        boundMs += int(QDateTime::currentDateTime().msecsTo(runAt));
    } else {
        QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    }
    QVERIFY(fixture.startWithSimulator(scenario));
    if (kind == "user") {
        QLocalSocket link;
        ConsoleRecordExchange records;
        records.init();
        QVERIFY(ConsoleRecordExchange::connectLink(&link));
        QVERIFY(records.logOn(&link));
        const QList<ExternalCommunicationDataClass> reply = records.exchange(
            &link, "DATA_ID_EXEC_USER_SHUTDOWN", {{"ITEM_SHUTDOWN_DELAYTIME_SET", 0}});
        QCOMPARE(reply.size(), 1);
        QCOMPARE(reply.first().commandClassMap().value("EXEC_USER_SHUTDOWN").result.toInt(), 0);
    }

    qint64 afterCall = -1;
    if (waitsForOutput) {
        afterCall = outputOffAfterCall(fixture, boundMs);
        qInfo("output off %lld ms after the OS shutdown's call", afterCall);
    } else {
        // The order comes a moment before the call; the UPS's report of it
        // is read soon after.
        QTRY_VERIFY2_WITH_TIMEOUT(!fixture.shutdownCallTimes().isEmpty(),
                                  qPrintable(fixture.timeline()), boundMs - 90000);
        const QDateTime call = fixture.shutdownCallTimes().first();
        const auto stops = [&] {
            return orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), call);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(stops().orders > 0, qPrintable(fixture.timeline()), 10000);
        // No order would stop the output sooner than the one in force.
        afterCall = stops().earliestMs;
        qInfo("output ordered off %lld ms after the OS shutdown's call (%s)", stops().lastMs,
              qPrintable(stops().last));
        QVERIFY2(stops().lastMs < (2 * osSeconds + 5) * 1000,
                 qPrintable(QString::number(stops().lastMs) + " ms\n" + fixture.timeline()));
    }
    const QString story = QString::number(afterCall) + " ms\n" + fixture.timeline();
    QVERIFY2(afterCall >= osSeconds * 1000, qPrintable(story));
    // No later than one step of the UPS's (a minute here) beyond.
    QVERIFY2(afterCall < (2 * osSeconds + 5) * 1000, qPrintable(story));
    const QStringList orders = fixture.simulatorLines().filter(QRegularExpression("^ORDER S"));
    QVERIFY2(!orders.isEmpty() && orders.first().contains(QRegularExpression(order)),
             qPrintable(story));
    QVERIFY2(upsOrderDelaySeconds(orders.first()) > osSeconds, qPrintable(story));
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestOutletAKeepsPower)
#include "tst_outletakeepspower.moc"
