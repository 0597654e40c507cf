// A battery run-down in the real agent: the low battery comes long before the
// countdown of the power failure ends, and shuts down at once. Outlet A,
// which powers this computer, still stays on for the OS time after the OS
// shutdown's call, also when the low battery comes while a shutdown's order
// runs. The output's switching is timed by the UPS simulator's own clock
// against the OS shutdown stub's record of its call.

#include "AgentFixture.h"
#include "UpsOrderDelay.h"

#include <QtTest>

namespace {
bool writeOsTime(const AgentFixture &fixture, int seconds)
{
    return fixture.writeSettings(
        "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
        {{"VERSION", "1.0.0"}, {"SHUTDOWN_EXE_TIME", QString::number(seconds)}});
}
} // namespace

class TestLowBattery : public QObject
{
    Q_OBJECT

private slots:
    void lowBatteryShutsDownAtOnce();
    void outputStaysOnAfterTheCall_data();
    void outputStaysOnAfterTheCall();
    void runningOrderKeepsItsStop();
};

void TestLowBattery::lowBatteryShutsDownAtOnce()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(600, 1, 1, 14));
    // This battery's remaining time is shorter than the sequence from the
    // start, which would start a shutdown of its own: that one is off here.
    QVERIFY(fixture.writeSettings(
        "ShutdownOption.ini", "SHUTDOWN_OPTION",
        {{"VERSION", "1.0.0"}, {"URGENT_SHUTDOWN", "1"}, {"LACK_OF_REMAINING_UPTIME", "0"}}));
    QVERIFY(fixture.startWithSimulator(SCENARIO_DIR "/low-battery.scn"));

    QVERIFY2(fixture.waitForEvent(3001, 40000), fixture.agentOutput().right(3000).constData());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"}, 10000);
    const QList<int> steps{1002, 2001, 3001, 3009};
    QCOMPARE(AgentFixture::firstAppearances(fixture.eventIds(), steps), steps);
    // The countdown never ran out: the low battery did not wait for it.
    QVERIFY(!fixture.eventIds().contains(3002));
    const qint64 reaction = fixture.firstEvent(3001).time.msecsTo(fixture.firstEvent(3009).time);
    QVERIFY2(reaction >= 0 && reaction < 3000, qPrintable(QString::number(reaction)));
    // The UPS was ordered to stop as well.
    QTRY_COMPARE_WITH_TIMEOUT(
        fixture.simulatorLines().filter(QRegularExpression("^ORDER S")).size(), 1, 5000);

    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.shutdownCalls().size(), 1);
}

// From a fresh data root with only the OS time written: the battery is low
// 20 s after mains fails and lasts five minutes more, so the output goes
// off by the urgent order alone. Each row a ctest test of its own. The
// 20 s row follows the order until the output goes off; the minute's row
// is judged at the call from the order the UPS stamped, which the UPS
// carries out as the 20 s row shows.
void TestLowBattery::outputStaysOnAfterTheCall_data()
{
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<bool>("waitsForOutput");
    QTest::newRow("OS 20 s") << 20 << true;
    QTest::newRow("OS 60 s") << 60 << false;
}

void TestLowBattery::outputStaysOnAfterTheCall()
{
    QFETCH(int, osSeconds);
    QFETCH(bool, waitsForOutput);
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeOsTime(fixture, osSeconds));
    fixture.stampSimulatorReports();
    const QString scenario = fixture.scenarioCopy("low-battery.scn", "charge 32\ndrain 0.1\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));

    QVERIFY2(fixture.waitForEvent(3001, 60000), qPrintable(fixture.timeline()));
    if (!waitsForOutput) {
        QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"}, 10000);
        const QDateTime call = fixture.shutdownCallTimes().first();
        const auto stops = [&] {
            return orderedStopsAfter(fixture.simulatorLines(), fixture.simulatorTimes(), call);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(stops().orders > 0, qPrintable(fixture.timeline()), 10000);
        const QString story = QString::number(stops().earliestMs) + " ms\n" + fixture.timeline();
        qInfo("output ordered off %lld ms after the OS shutdown's call (%s)", stops().lastMs,
              qPrintable(stops().last));
        QVERIFY(!fixture.eventIds().contains(3002));
        // No order stops the output before the OS time after the call, and
        // the one in force is the urgent one that restarts with mains.
        QVERIFY2(stops().earliestMs >= osSeconds * 1000, qPrintable(story));
        QVERIFY2(stops().last.contains(QRegularExpression("^ORDER S[.\\d]")), qPrintable(story));
        QCOMPARE(fixture.stopAgent(), 0);
        return;
    }
    QTRY_VERIFY2_WITH_TIMEOUT(fixture.simulatorLines().contains("OUTPUT OFF"),
                              qPrintable(fixture.timeline()), (2 * osSeconds + 30) * 1000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"}, 10000);
    QVERIFY(!fixture.eventIds().contains(3002));
    const QStringList lines = fixture.simulatorLines();
    const QList<QDateTime> times = fixture.simulatorTimes();
    const int off = lines.indexOf("OUTPUT OFF");
    // The last order before the output went off: one, or once more just
    // before the call when the call came late.
    int order = -1;
    for (int i = 0; i < off; ++i) {
        if (lines[i].startsWith("ORDER S"))
            order = i;
    }
    const qint64 afterCall = fixture.shutdownCallTimes().first().msecsTo(times[off]);
    qInfo("output off %lld ms after the OS shutdown's call", afterCall);
    const QString story = QString::number(afterCall) + " ms\n" + fixture.timeline();
    QVERIFY2(order >= 0 && order < off && !lines.mid(0, off).contains("BATTERY EMPTY"),
             qPrintable(story));
    QVERIFY2(afterCall >= osSeconds * 1000, qPrintable(story));
    // Off by that order, at its delay: the order that restarts with mains.
    QVERIFY2(lines[order].contains(QRegularExpression("^ORDER S[.\\d]")), qPrintable(story));
    const qint64 delayMs = upsOrderDelaySeconds(lines[order]) * 1000LL;
    QVERIFY2(qAbs(times[order].msecsTo(times[off]) - delayMs) < 1500, qPrintable(story));

    QCOMPARE(fixture.stopAgent(), 0);
}

// The remaining time the UPS reports (a minute) is below the OS time from
// the mains failure on, so that shutdown starts first and orders the output
// off; the battery is low 40 s after mains fails, while that order runs, and
// lasts 200 s in all. The urgent order replaces the running one at the UPS:
// it must not bring the stop forward, and keeps the OS time after its own
// call too.
void TestLowBattery::runningOrderKeepsItsStop()
{
    constexpr int osSeconds = 60;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(writeOsTime(fixture, osSeconds));
    fixture.stampSimulatorReports();
    const QString scenario = fixture.scenarioCopy(
        "low-battery.scn", "charge 100\ndrain 0.5\nlow 80\nreply RTS = 0001\n");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));

    QVERIFY2(fixture.waitForEvent(3001, 90000), qPrintable(fixture.timeline()));
    QTRY_VERIFY2_WITH_TIMEOUT(fixture.simulatorLines().contains("OUTPUT OFF"),
                              qPrintable(fixture.timeline()), 200000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls().size(), 2, 10000);
    const QList<int> steps{2001, 3026, 3009, 3001};
    QCOMPARE(AgentFixture::firstAppearances(fixture.eventIds(), steps), steps);

    const QStringList lines = fixture.simulatorLines();
    const QList<QDateTime> times = fixture.simulatorTimes();
    const int off = lines.indexOf("OUTPUT OFF");
    QList<int> orders;
    for (int i = 0; i < off; ++i) {
        if (lines[i].startsWith("ORDER S"))
            orders << i;
    }
    const QList<QDateTime> calls = fixture.shutdownCallTimes();
    QString story = fixture.timeline();
    // The fault's order that never restarts, then after its call the urgent
    // one (once more just before the urgent call when that came late).
    QVERIFY2(orders.size() >= 2 && !lines.mid(0, off).contains("BATTERY EMPTY"), qPrintable(story));
    QVERIFY2(lines[orders.first()].startsWith("ORDER Sf"), qPrintable(story));
    QVERIFY2(lines[orders.last()].contains(QRegularExpression("^ORDER S[.\\d]")),
             qPrintable(story));
    QVERIFY2(times[orders.first()] < calls[0] && calls[0] < times[orders.last()],
             qPrintable(story));
    const QDateTime firstStop = times[orders[0]].addSecs(upsOrderDelaySeconds(lines[orders[0]]));
    story = "first order's stop " + firstStop.toString("hh:mm:ss.zzz") + "\n" + story;
    qInfo("output off %lld ms after the first order's stop, %lld ms after the second call",
          firstStop.msecsTo(times[off]), calls[1].msecsTo(times[off]));
    QVERIFY2(times[off] >= firstStop.addMSecs(-50), qPrintable(story));
    for (const QDateTime &call : calls)
        QVERIFY2(call.msecsTo(times[off]) >= osSeconds * 1000, qPrintable(story));

    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLowBattery)
#include "tst_lowbattery.moc"
