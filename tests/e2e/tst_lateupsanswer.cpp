// The computer keeps its power until it has shut down, also when the UPS
// answers its stop order late or not at all, and keeps it when the OS
// shutdown fails. The UPS simulator takes each stop order when it arrives and
// counts its delay from then, whatever it answers; its stamps are set against
// the OS shutdown stub's record of its call.

#include "AgentFixture.h"
#include "UpsOrderDelay.h"

#include <QtTest>

namespace {
constexpr int kCountdown = 10;

bool writeShutdownSettings(const AgentFixture &fixture, int osSeconds)
{
    return fixture.writeSettings("ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
                                 {{"VERSION", "1.0.0"},
                                  {"WAIT_TIME", QString::number(kCountdown)},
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
} // namespace

class TestLateUpsAnswer : public QObject
{
    Q_OBJECT

private slots:
    void outputKeepsTheOsTimeAfterTheCall_data();
    void outputKeepsTheOsTimeAfterTheCall();
    void failedOsShutdownKeepsThePower();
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

// The OS shutdown fails: the agent says so in its event log and takes back
// the stop order it sent, so the running computer keeps its power.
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
    const QStringList lines = fixture.simulatorLines();
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    QVERIFY2(order >= 0 && order < lines.indexOf("ORDER C"), qPrintable(fixture.timeline()));
    // The event follows the OS shutdown's event and the call.
    QVERIFY(fixture.firstEvent(3009).id == 3009);
    QCOMPARE(fixture.shutdownCalls(), QStringList{"-h now"});
    QVERIFY(fixture.diagnosticLog().contains("exit status 1"));

    // Twice the order's delay after it went out, the output is still on.
    const QDateTime until =
        fixture.simulatorTimes()[order].addSecs(2 * upsOrderDelaySeconds(lines[order]));
    const bool off =
        QTest::qWaitFor([&] { return fixture.simulatorLines().contains("OUTPUT OFF"); },
                        int(qMax<qint64>(0, QDateTime::currentDateTime().msecsTo(until))));
    QVERIFY2(!off, qPrintable(fixture.timeline()));
    QVERIFY2(fixture.agentRunning(), qPrintable(fixture.timeline()));
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLateUpsAnswer)
#include "tst_lateupsanswer.moc"
