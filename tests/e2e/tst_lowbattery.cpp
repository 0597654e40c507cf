// A battery run-down in the real agent: the low battery comes long before the
// countdown of the power failure ends, and shuts down at once.

#include "AgentFixture.h"

#include <QtTest>

class TestLowBattery : public QObject
{
    Q_OBJECT

private slots:
    void lowBatteryShutsDownAtOnce();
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

QTEST_GUILESS_MAIN(TestLowBattery)
#include "tst_lowbattery.moc"
