// The main road in the real agent: the UPS simulator's mains fail and stay
// off; the agent logs the failure, counts down, orders the UPS to stop its
// output with the configured delay and shuts the OS down, each step in the
// event log.

#include "AgentFixture.h"

#include <QtTest>

namespace {
constexpr int kCountdown = 5;
} // namespace

class TestPowerFailure : public QObject
{
    Q_OBJECT

private slots:
    void mainsFailureRunsToOSShutdown();
};

void TestPowerFailure::mainsFailureRunsToOSShutdown()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // Outlet A stops 12 s into the sequence: the OS's 10 s after the 1 s
    // start delay and the 1 s for external commands. Outlet A's order
    // counts 18 s: the OS time, the 2 s in which the OS call follows it and
    // the 5 s its answer may take, at the next step; the outlets B and C
    // stop at their 10 s left, as 12 s.
    QVERIFY(fixture.writeShutdownTimes(kCountdown, 1, 1, 12));
    // An order's minute lasts 20 s here, so the output goes off 6 s after
    // an order of 0.3 minutes.
    const QString scenario = fixture.scenarioCopy("mains-fails.scn", "minute 20");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));

    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());
    // The order after the countdown and the sequence's first steps, then the
    // output off once the order's delay has passed.
    QTRY_VERIFY2_WITH_TIMEOUT(AgentFixture::indexOfPrefix(fixture.simulatorLines(), "ORDER S") >= 0,
                              qPrintable(fixture.timeline()), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(fixture.simulatorLines().contains("OUTPUT OFF"),
                              qPrintable(fixture.timeline()), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCalls(), QStringList{"-h now"}, 10000);

    // Connection, failure, then the sequence after the countdown.
    const QList<int> steps{1002, 2001, 3002, 3007, 1118, 3009};
    QCOMPARE(AgentFixture::firstAppearances(fixture.eventIds(), steps), steps);
    const qint64 counted = fixture.firstEvent(2001).time.msecsTo(fixture.firstEvent(3002).time);
    QVERIFY2(counted >= (kCountdown - 1) * 1000 && counted < (kCountdown + 2) * 1000,
             qPrintable(QString::number(counted)));

    // The UPS saw the failure before the agent logged it, then one output
    // order of 0.3 minutes, the outlets' of 0.2, and went off after the
    // output's delay.
    const QStringList lines = fixture.simulatorLines();
    const QList<QDateTime> times = fixture.simulatorTimes();
    const int mainsOff = lines.indexOf("MAINS OFF");
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    const int off = lines.indexOf("OUTPUT OFF");
    QVERIFY2(mainsOff >= 0 && order > mainsOff && off > order, qPrintable(lines.join('|')));
    QVERIFY2(lines[order].endsWith(".3"), qPrintable(lines[order]));
    QCOMPARE(lines.filter(QRegularExpression("^ORDER S")).size(), 1);
    for (const QString &line : lines.filter(QRegularExpression("^ORDER O")))
        QVERIFY2(line.endsWith(".2"), qPrintable(line));
    QVERIFY(times[mainsOff] <= fixture.firstEvent(2001).time.addMSecs(50));
    const qint64 delay = times[order].msecsTo(times[off]);
    QVERIFY2(delay >= 5000 && delay < 8500, qPrintable(QString::number(delay)));

    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.shutdownCalls().size(), 1);
}

QTEST_GUILESS_MAIN(TestPowerFailure)
#include "tst_powerfailure.moc"
