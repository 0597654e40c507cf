// A short mains failure in the real agent: the countdown starts on the
// failure and is cancelled when mains returns, so no shutdown follows.

#include "AgentFixture.h"

#include <QtTest>

namespace {
// Longer than the scenario's 10 s failure, with room for the detection.
constexpr int kCountdown = 13;
} // namespace

class TestPowerRecovery : public QObject
{
    Q_OBJECT

private slots:
    void returnOfMainsCancelsTheCountdown();
};

void TestPowerRecovery::returnOfMainsCancelsTheCountdown()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdown, 1, 1, 14));
    QVERIFY(fixture.startWithSimulator(SCENARIO_DIR "/short-failure.scn"));

    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());
    // The agent logs 1001 when it connects too: the return is the one after 2001.
    QVERIFY(fixture.waitForEvent(1001, 20000, 2001));
    const QDateTime failure = fixture.firstEvent(2001).time;
    QVERIFY(failure.msecsTo(fixture.firstEvent(1001, 2001).time) < kCountdown * 1000);

    // Nothing marks a cancelled countdown: wait until well past its end.
    const qint64 left = QDateTime::currentDateTime().msecsTo(failure.addSecs(kCountdown + 2));
    if (left > 0)
        QTest::qWait(static_cast<int>(left));
    QVERIFY(fixture.agentRunning());
    for (int id : {3002, 3007, 3009})
        QVERIFY2(!fixture.eventIds().contains(id), qPrintable(QString::number(id)));
    QVERIFY(fixture.shutdownCalls().isEmpty());
    QVERIFY(fixture.simulatorLines().filter("ORDER").isEmpty());
    QVERIFY(!fixture.simulatorLines().contains("OUTPUT OFF"));

    QCOMPARE(fixture.stopAgent(), 0);
    QVERIFY(fixture.shutdownCalls().isEmpty());
}

QTEST_GUILESS_MAIN(TestPowerRecovery)
#include "tst_powerrecovery.moc"
