// The agent at rest: with its UPS connected and nothing to do, its threads
// wake only for the UPS. Measured from /proc, as an operator would: each
// thread's voluntary context switches over a stretch of idle time, and each
// thread's name, so that top -H tells them apart. In a root without a zone
// file, its main thread makes no path call while a console shows the top
// page (strace attached to that thread).

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "PathCallTrace.h"
#include "RecordMetaTypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMap>
#include <QtTest>

namespace {

// The agent settles after its connection event (the first data-log record,
// the settings' synchronisation with the UPS) before it is measured.
constexpr int kSettleMs = 10000;
constexpr int kMeasureMs = 20000;
// All threads together, and any one thread but the UPS engine's, which
// talks to the UPS all along.
constexpr double kAllPerSecond = 9.0;
constexpr double kOnePerSecond = 2.0;
const QString kEngine = QStringLiteral("UPSEngine");
// A console on the top page asks for it this often; a reply later than the
// bound counts as none.
constexpr int kTopPageMs = 2000;
constexpr int kTopPageReplyBoundMs = 10000;
// Top-page requests traced: the C library looked at the zone file at least
// once in each few of them when TZ was unset.
constexpr int kTracedRequests = 8;

struct ThreadWakes
{
    QString name;
    qint64 switches = 0;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every thread of the process by its id: its name and voluntary switches.
QMap<qint64, ThreadWakes> threadsOf(qint64 pid)
{
    QMap<qint64, ThreadWakes> threads;
    const QString task = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadWakes thread;
        thread.name = QString::fromUtf8(readAll(task + "/" + tid + "/comm")).trimmed();
        for (const QByteArray &line : readAll(task + "/" + tid + "/status").split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                thread.switches = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        threads.insert(tid.toLongLong(), thread);
    }
    return threads;
}

} // namespace

class TestIdleAgent : public QObject
{
    Q_OBJECT

private slots:
    void idleAgentWakesOnlyForTheUps();
    void noZoneFileNoPathCallOnTheMainThread();

private:
    ConsoleRecordExchange m_console;
};

void TestIdleAgent::idleAgentWakesOnlyForTheUps()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // The console servers listen (local socket and TLS on the loopback
    // interface) with no console connected; the UPS is observed at the
    // default 2 s.
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    fixture.addUpsParams({{"PARAM_DATA_OBSERVE_TIMER_VALUE", "2000"}});
    QVERIFY(fixture.startWithSimulator("on-line.scn"));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    QTest::qWait(kSettleMs);

    const qint64 pid = fixture.agentPid();
    const QMap<qint64, ThreadWakes> before = threadsOf(pid);
    QElapsedTimer measured;
    measured.start();
    QTest::qWait(kMeasureMs);
    const QMap<qint64, ThreadWakes> after = threadsOf(pid);
    const double seconds = measured.elapsed() / 1000.0;
    QVERIFY(fixture.agentRunning());

    double all = 0;
    QStringList report;
    QStringList busy;
    QMap<QString, int> names;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const qint64 earlier = before.value(it.key()).switches;
        const double rate = (it->switches - earlier) / seconds;
        all += rate;
        report << QStringLiteral("%1 %2: %3/s").arg(it.key()).arg(it->name).arg(rate, 0, 'f', 2);
        if (it->name != kEngine && rate > kOnePerSecond)
            busy << it->name;
        ++names[it->name];
    }
    const QString picture = QStringLiteral("%1 threads, %2 wake-ups a second in all\n%3")
                                .arg(after.size())
                                .arg(all, 0, 'f', 2)
                                .arg(report.join('\n'));
    for (const QString &line : picture.split('\n'))
        qInfo("%s", qPrintable(line));

    // Each thread tells what it is; the main thread alone bears the
    // program's name.
    QStringList shared;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() > 1)
            shared << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(", ") + "\n" + picture));
    QCOMPARE(after.value(pid).name, QStringLiteral("Sentrel"));

    QVERIFY2(busy.isEmpty(), qPrintable(busy.join(", ") + "\n" + picture));
    QVERIFY2(all <= kAllPerSecond, qPrintable(picture));
    QCOMPARE(fixture.stopAgent(), 0);
}

// Without a zone file the C library, with TZ unset, would look for one at
// each local time it converts; the agent runs in UTC with TZ set instead.
void TestIdleAgent::noZoneFileNoPathCallOnTheMainThread()
{
    if (!PathCallTrace::allowed())
        QSKIP("kernel.yama.ptrace_scope forbids tracing the agent");
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(QFile::remove(fixture.root() + "/etc/localtime"));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(fixture.startWithSimulator("on-line.scn"));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    registerRecordMetaTypes();
    m_console.init();
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));

    PathCallTrace mainThread;
    QVERIFY2(mainThread.start(fixture.agentPid(), fixture.agentPid(),
                              fixture.root() + "/main-thread.strace"),
             "strace did not attach to the agent's main thread");
    int answered = 0;
    for (int i = 0; i < kTracedRequests; ++i) {
        for (const char *dataId : {"DATA_ID_TOP_UPS_INFO", "DATA_ID_TOP_UPS_GRAPH_BORDER"})
            answered +=
                m_console.exchange(&link, dataId, {}, {}, kTopPageReplyBoundMs).isEmpty() ? 0 : 1;
        QTest::qWait(kTopPageMs);
    }
    const QStringList calls = mainThread.stop(QDateTime::currentMSecsSinceEpoch());
    QVERIFY2(calls.isEmpty(), qPrintable(QString::number(calls.size()) + " path calls:\n" +
                                         calls.mid(0, 20).join('\n')));
    QCOMPARE(answered, 2 * kTracedRequests);
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestIdleAgent)
#include "tst_idleagent.moc"
