// Outlet A has no control and powers this computer: the real agent never has
// the UPS switch it off before the OS has had its shutdown time, whatever the
// stored outlet times say. The OS is given 20 s; the output's switching is
// timed by the UPS simulator's own clock against the OS shutdown's call.

#include "AgentFixture.h"

#include <QtTest>

namespace {
constexpr int kOsSeconds = 20;

bool writeOsTime(const AgentFixture &fixture, const AgentFixture::Values &more = {})
{
    return fixture.writeSettings(
        "ShutdownOSParam.ini", "SHUTDOWN_OS_PARAM",
        AgentFixture::Values{{"VERSION", "1.0.0"},
                             {"SHUTDOWN_EXE_TIME", QString::number(kOsSeconds)}} +
            more);
}

// One UPS order, then the OS shutdown, then the output off no sooner than
// the OS time after that call, by the UPS's clock.
void verifyOutputOffAfterOsTime(AgentFixture &fixture, int boundMs)
{
    QTRY_VERIFY2_WITH_TIMEOUT(fixture.simulatorLines().contains("OUTPUT OFF"),
                              qPrintable(fixture.timeline()), boundMs);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.shutdownCallTimes().size(), 1, 10000);
    const QStringList lines = fixture.simulatorLines();
    const int order = AgentFixture::indexOfPrefix(lines, "ORDER S");
    const int off = lines.indexOf("OUTPUT OFF");
    QVERIFY2(order >= 0 && off > order, qPrintable(fixture.timeline()));
    const qint64 afterCall =
        fixture.shutdownCallTimes().first().msecsTo(fixture.simulatorTimes()[off]);
    qInfo("output off %lld ms after the OS shutdown's call", afterCall);
    QVERIFY2(afterCall >= kOsSeconds * 1000,
             qPrintable(QString::number(afterCall) + " ms\n" + fixture.timeline()));
    QCOMPARE(lines.filter(QRegularExpression("^ORDER S")).size(), 1);
    // 20 s as the UPS takes delays: in tenths of a minute, rounded up.
    QVERIFY2(lines[order].endsWith(".4"), qPrintable(lines[order]));
}

int outletALogLines(const AgentFixture &fixture)
{
    return fixture.diagnosticLog().count("CONCENT_A_OTHER_TIME=");
}

// A one-time schedule at the next minute with a warning time that reaches
// back past now: it runs at that minute, from the agent's start.
QDateTime writeScheduleAtNextMinute(const AgentFixture &fixture)
{
    QDateTime runAt = QDateTime::currentDateTime().addSecs(75);
    runAt.setTime(QTime(runAt.time().hour(), runAt.time().minute()));
    const QString when = runAt.toString("yyyy-MM-dd hh:mm");
    const bool written =
        fixture.writeSettings("scheduler.ini", "SCHEDULER",
                              {{"VERSION", "1.0.0"},
                               {"PRE_SHUTDOWN_WARNING_SECONDS", "600"},
                               {"SCHEDULE_DATA", "{1,0,0,0," + when + ",0,0,\"\"}"}});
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
    void outletAStopsAfterTheOsTime();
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

QTEST_GUILESS_MAIN(TestOutletAKeepsPower)
#include "tst_outletakeepspower.moc"
