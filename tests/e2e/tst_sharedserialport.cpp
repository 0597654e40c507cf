// Two agents configured for one UPS serial line (a pseudo-terminal with the
// UPS simulator on its other side): the one that opened it first keeps it
// alone, talking with its UPS undisturbed; the other is refused the port,
// says so once in its diagnostic log however often it tries, and takes the
// port at its next attempt once the first has let it go.

#include "AgentFixture.h"
#include "WaitUntil.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {

const QString kHeld = QStringLiteral("is held by another program");
const QString kUpsId = QStringLiteral("SIM0000001SIMUPS-1000");
// Each try of the second agent to open the port, in its UPS debug log.
const QByteArray kAttempt = "openUpsAuto : call thread";
// The agents look at their UPS every second (the fixture's setting): the
// attempts waited for come within a few of those.
constexpr int kObserveMs = 1000;
constexpr int kAttemptsWatched = 3;

int attemptsOf(const AgentFixture &agent)
{
    int attempts = 0;
    QDirIterator logs(agent.rooted(QStringLiteral("/var/lib/KAVEX/VYX/1.0/LOG")),
                      {QStringLiteral("UPSController*.txt")}, QDir::Files);
    while (logs.hasNext()) {
        QFile file(logs.next());
        if (file.open(QIODevice::ReadOnly))
            attempts += file.readAll().count(kAttempt);
    }
    return attempts;
}

} // namespace

class TestSharedSerialPort : public QObject
{
    Q_OBJECT

private slots:
    void secondAgentIsRefusedThePort();
};

void TestSharedSerialPort::secondAgentIsRefusedThePort()
{
    AgentFixture first;
    QVERIFY(first.isValid());
    QVERIFY2(first.startWithSimulator("on-line.scn"), qPrintable(first.timeline()));
    QVERIFY2(first.waitForEvent(1002, 30000), qPrintable(first.timeline()));
    const QString port = first.iniValue("UPSParam.ini", "PARAM_SEARCH_COM");
    QVERIFY2(port.startsWith("COM:"), qPrintable(port));

    AgentFixture second;
    QVERIFY(second.isValid());
    second.addUpsParams({{"PARAM_OUTPUT_DEV_LOG", "1"}});
    QVERIFY(second.useSimulatorPort(port.mid(4)) && second.installShutdownStub());
    QVERIFY2(second.startAgent(), second.agentOutput().right(3000).constData());
    QVERIFY2(waitUntil([&] { return second.diagnosticLog().contains(kHeld); }, 30000, 100),
             qPrintable(second.diagnosticLog().right(2000) + second.timeline()));
    // It goes on trying, and says it no more.
    const int attempts = attemptsOf(second);
    QVERIFY2(waitUntil([&] { return attemptsOf(second) >= attempts + kAttemptsWatched; },
                       10 * kAttemptsWatched * kObserveMs, 100),
             qPrintable(QString("%1 attempts\n").arg(attemptsOf(second)) + second.timeline()));
    QCOMPARE(second.diagnosticLog().count(kHeld), 1);
    QCOMPARE(second.firstEvent(1002).id, 0);
    // The first agent's line was its own all along: no communication
    // error, the UPS's identifier as the UPS gives it.
    QCOMPARE(first.firstEvent(2010).id, 0);
    // Stored on the settings writer's thread, behind the fresh root's saves.
    QTRY_COMPARE_WITH_TIMEOUT(first.iniValue("UPSParam.ini", "PARAM_CONNECT_IDENTIFY"), kUpsId,
                              30000);

    // Let go, the port is the second agent's at its next attempt.
    QCOMPARE(first.stopAgent(), 0);
    QVERIFY2(second.waitForEvent(1002, 30000), qPrintable(second.timeline()));
    // Stored once its settings are in step with the UPS.
    QVERIFY2(
        waitUntil(
            [&] { return second.iniValue("UPSParam.ini", "PARAM_CONNECT_IDENTIFY") == kUpsId; },
            30000, 100),
        qPrintable(second.timeline()));
    QCOMPARE(second.diagnosticLog().count(kHeld), 1);
    QCOMPARE(second.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestSharedSerialPort)
#include "tst_sharedserialport.moc"
