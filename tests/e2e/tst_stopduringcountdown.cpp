// "Sentrel --stop" while the countdown of a power failure runs: the agent
// stops cleanly and nothing is shut down.

#include "AgentFixture.h"

#include <QtTest>

class TestStopDuringCountdown : public QObject
{
    Q_OBJECT

private slots:
    void stopEndsTheAgentWithoutShutdown();
};

void TestStopDuringCountdown::stopEndsTheAgentWithoutShutdown()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(30, 1, 1, 14));
    QVERIFY(fixture.startWithSimulator(SCENARIO_DIR "/mains-fails.scn"));
    QVERIFY2(fixture.waitForEvent(2001, 30000), fixture.agentOutput().right(3000).constData());

    QCOMPARE(fixture.stopAgent(), 0);
    QCOMPARE(fixture.eventIds().count(1004), 1);
    // The stop came after the failure and nothing of a sequence followed.
    const QList<int> ids = fixture.eventIds();
    QVERIFY(ids.lastIndexOf(1004) > ids.indexOf(2001));
    for (int id : {3002, 3007, 3009})
        QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
    QVERIFY(fixture.shutdownCalls().isEmpty());
    fixture.pollSimulator();
    QVERIFY(fixture.simulatorLines().filter("ORDER").isEmpty());
}

QTEST_GUILESS_MAIN(TestStopDuringCountdown)
#include "tst_stopduringcountdown.moc"
