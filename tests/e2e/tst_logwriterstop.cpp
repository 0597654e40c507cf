// A stop while the disk takes no event log entry: the agent waits for the
// log writer a bounded time, says how many entries it could not write and
// ends, before a service manager's stop time-out would kill it unsaid.

#include "AgentFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// What the agent allows the log writer at a stop.
constexpr qint64 kDrainBoundMs = 10000;
// The rest of a stop (the servers, the UPS threads, the components), and a
// loaded machine's delays; a stop never held takes about a second.
constexpr qint64 kStopSlackMs = 8000;

} // namespace

class TestLogWriterStop : public QObject
{
    Q_OBJECT

private slots:
    void stopWithHeldLogEndsWithinTheBound();
};

void TestLogWriterStop::stopWithHeldLogEndsWithinTheBound()
{
    AgentFixture agent;
    QVERIFY(agent.isValid());
    const QString hold = agent.root() + "/hold-log-writes";
    // As the kernel names the open day files.
    const QString dayFiles =
        QDir(agent.root()).canonicalPath() + "/var/lib/KAVEX/VYX/1.0/LOG/eventlog";
    agent.setAgentEnvironment("LD_PRELOAD", QStringLiteral(HELD_WRITES_LIBRARY));
    agent.setAgentEnvironment("HELD_WRITES_WHILE", hold);
    agent.setAgentEnvironment("HELD_WRITES_UNDER", dayFiles);
    QVERIFY(agent.startWithSimulator("on-line.scn"));

    QFile marker(hold);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QElapsedTimer stopping;
    stopping.start();
    // The stop's own event (1004) is the entry the disk does not take.
    const int exitCode = agent.terminateAgent();
    const qint64 took = stopping.elapsed();
    const QString output = QString::fromLocal8Bit(agent.agentOutput());
    QFile::remove(hold);
    qInfo() << "SIGTERM to the end:" << took << "ms";

    QVERIFY2(exitCode != -1, qPrintable("the agent did not end: " + output.right(3000)));
    QVERIFY2(output.contains("heldwrites: write("), qPrintable(output.right(3000)));
    const QRegularExpressionMatch said =
        QRegularExpression("Sentrel: (\\d+) log entries could not be written in the 10 s")
            .match(output);
    QVERIFY2(said.hasMatch(), qPrintable(output.right(3000)));
    QVERIFY(said.captured(1).toInt() >= 1);
    QCOMPARE(exitCode, 1);
    QVERIFY2(took >= kDrainBoundMs && took < kDrainBoundMs + kStopSlackMs,
             qPrintable(QString::number(took)));
    // The entry it counted is not in the log.
    QVERIFY(agent.eventIds().contains(1003));
    QVERIFY(!agent.eventIds().contains(1004));
}

QTEST_GUILESS_MAIN(TestLogWriterStop)
#include "tst_logwriterstop.moc"
