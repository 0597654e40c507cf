// The thread that watches the UPS and runs the shutdown never touches the
// file system: the agent runs on a disk where every path look-up and every
// file write takes 2 s (a preloaded shim that also notes each one made on the
// agent's main thread) through a mains failure, the countdown and the
// shutdown sequence to the OS shutdown, whose shutdown scripts run too. None
// is made on the main thread, the failure is logged at once and the countdown
// ends on time; the log
// entries reach the disk later, each with the time it happened. The same
// holds on a real disk that writers of large files keep busy.

#include "AgentFixture.h"
#include "AgentThreadsSampler.h"
#include "CommandClass.h"
#include "CommonDirUtils.h"
#include "ConsoleRecordExchange.h"
#include "DataClass.h"
#include "DiskLoad.h"
#include "LogHistoryFiles.h"
#include "PathCallTrace.h"
#include "RecordMetaTypes.h"
#include "ScriptSettingFileAccess.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

constexpr int kCountdownS = 6;
constexpr int kDelayMs = 2000;
// The UPS library reads the UPS's status about every 2 s (its engine's
// cycle, up to 2.3 s with the other queries of a cycle) and the agent looks
// at it every second: a mains failure is logged within about 3.3 s at worst.
constexpr qint64 kDetectionMs = 4000;
// The countdown ends its seconds after it started, as the failure is logged.
constexpr qint64 kCountdownSlackMs = 1000;
// The logs with entries through an outage: the event log, the data log, the
// UPS library's debug log, the shutdown's and the OS's logs, the bus log.
constexpr int kLogStores = 6;
// On the slow disk a turn of the log writer at one log costs a look at its
// day file and one write, each slowed. An entry waits for the turn under way
// and at most one turn of every log.
constexpr int kTurnMs = 2 * kDelayMs;
constexpr int kRoundMs = (kLogStores + 1) * kTurnMs;
// An entry while the start's trimming of every log (one listing and a
// removal or two each) waits too.
constexpr int kEntryBoundMs = 2 * kRoundMs;
// The countdown's end is logged its seconds after the failure is, and
// reaches the disk a round later (39 s after the mains fail).
constexpr qint64 kCountdownEntryBoundMs =
    kDetectionMs + kCountdownS * 1000 + kCountdownSlackMs + kRoundMs;
// With only the day files' writes slowed a turn costs one write; an entry
// whose log had a turn under way waits for the next round too (28 s).
constexpr int kWriteRoundsBoundMs = 2 * (kLogStores + 1) * kDelayMs;
// A removal of a day file on that disk, with only the day files slowed.
constexpr int kUnlinkDelayMs = 500;
// Every log of the agent (the event log, the data log, the bus log and the
// components' debug logs): at the start all of them may have entries.
constexpr int kAgentLogStores = 10;
// An entry waits for the turn under way, one write turn of every other log
// and one slice of removals (one removal on that disk) before its own turn
// (22.5 s); the row allows two rounds of write turns (45 s), while the
// start's removals of every trimmed log (480 of them, 240 s) go on.
constexpr int kStartEntryBoundMs = (kAgentLogStores + 1) * kDelayMs + kUnlinkDelayMs;
constexpr int kStartRoundsBoundMs = 2 * kStartEntryBoundMs;
// What the stop waits for the disk (LogDBWriter::STOP_BOUND_MS).
constexpr int kStopWaitMs = 10000;
// A console on the top page asks for it this often.
constexpr int kTopPageMs = 2000;
// A reply later than this counts as none.
constexpr int kTopPageReplyBoundMs = 10000;
// The log work's own file calls, slowed less: they are many (the day
// files' copies are written a line at a time).
constexpr int kLogWorkDelayMs = 50;
// A console's reply to a log request on that disk.
constexpr int kLogReplyMs = 60000;
// The log output's first periodic step comes this long after the start.
constexpr int kFirstStepMs = 60000;

// The records of the shim's log between the arming and until (ms since the
// epoch), without the arming lines themselves.
QStringList recordedCalls(const QString &log, qint64 until)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList calls;
    bool armed = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith("armed ")) {
            armed = true;
            continue;
        }
        if (line.isEmpty() || line.startsWith("disarmed ") || !armed)
            continue;
        if (line.section(' ', 0, 0).toLongLong() > until)
            break;
        calls << line;
    }
    return calls;
}

// The agent starts with the shim: its file arm turns the disk slow, each
// call by delayMs, and its main thread's calls are noted in log.
void loadShim(AgentFixture &fixture, const QString &arm, const QString &log, int delayMs)
{
    fixture.setAgentEnvironment("LD_PRELOAD", QStringLiteral(WATCH_FS_LIBRARY));
    fixture.setAgentEnvironment("WATCH_FS_PROGRAM", "Sentrel");
    fixture.setAgentEnvironment("WATCH_FS_ARM", arm);
    fixture.setAgentEnvironment("WATCH_FS_LOG", log);
    fixture.setAgentEnvironment("WATCH_FS_DELAY_MS", QString::number(delayMs));
    fixture.setAgentEnvironment("WATCH_FS_THREAD", "LogDBWriter");
    fixture.setAgentEnvironment("WATCH_FS_THREAD_LOG", fixture.root() + "/writer-calls.log");
}

// What the log writer's slowed calls went to from since (ms since the
// epoch) on, from the shim's notes: how many on each file, and the file it
// is held on at the end (or was last), since when. Its store tells a writer
// kept by one store from a queue behind the disk.
QString writerWork(const AgentFixture &fixture, qint64 since)
{
    QFile file(fixture.root() + "/writer-calls.log");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("log writer: no notes of its calls\n");
    QMap<QString, int> counts;
    QString lastFile;
    qint64 lastBegan = 0;
    qint64 stretchBegan = 0;
    int stretch = 0;
    bool held = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qint64 at = line.section(' ', 0, 0).toLongLong();
        if (line.isEmpty() || at < since)
            continue;
        if (line.section(' ', 2, 2) == QLatin1String("done")) {
            held = false;
            continue;
        }
        const QString what = QFileInfo(line.section(' ', 3)).fileName();
        ++counts[what];
        if (what != lastFile) {
            stretchBegan = at;
            stretch = 0;
        }
        ++stretch;
        lastFile = what;
        lastBegan = at;
        held = true;
    }
    QStringList spread;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        spread << QStringLiteral("%1x %2").arg(it.value()).arg(it.key());
    if (lastFile.isEmpty())
        return QStringLiteral("log writer: no slowed call since then\n");
    return QStringLiteral("log writer: on %1 for its last %2 slowed calls, since %3 ms after the "
                          "start of the view, the last %4 at %5 ms; all its slowed calls: %6\n")
        .arg(lastFile)
        .arg(stretch)
        .arg(stretchBegan - since)
        .arg(held ? QStringLiteral("still held") : QStringLiteral("done"))
        .arg(lastBegan - since)
        .arg(spread.join(QStringLiteral(", ")));
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call and path of the records once, with how often it was made, in
// the order first made.
QString grouped(const QStringList &calls)
{
    QStringList order;
    QHash<QString, int> counts;
    for (const QString &call : calls) {
        const QString what = call.section(' ', 1);
        if (!counts.contains(what))
            order << what;
        ++counts[what];
    }
    QStringList lines;
    for (const QString &what : order)
        lines << QString("%1x %2").arg(counts.value(what)).arg(what);
    return lines.join('\n');
}

// An executable file of the test's own.
bool writeProgram(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("#!/bin/bash\n" + body + "\n");
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

// Two shutdown scripts, in this order: a telnet dialogue whose client finds
// nothing listening (the client leaves the file telnet-ran), and a local
// script of the scripts folder that leaves the file marker.
bool writeShutdownScripts(const AgentFixture &fixture, const QString &marker)
{
    const QString telnet = fixture.root() + "/telnet";
    if (!writeProgram(telnet, "touch '" + fixture.root().toUtf8() +
                                  "/telnet-ran'\n"
                                  "echo 'Trying 127.0.0.1...'\n"
                                  "echo 'telnet: Unable to connect to remote host: Connection "
                                  "refused' >&2\nexit 1") ||
        !fixture.writeSettings("ScriptExecutionController.ini", "TERMINAL_PROGRAM_PARAM",
                               {{"TELNET_PATH", telnet}}))
        return false;
    const QString scriptDir = QString::fromStdString(CommonDirUtils::instance()->getScriptDir());
    QFile dialogue(scriptDir + "/down.usc");
    if (!dialogue.open(QIODevice::WriteOnly))
        return false;
    dialogue.write("rcv=login:\nsnd=admin\n");
    dialogue.close();
    if (::chmod(QFile::encodeName(dialogue.fileName()).constData(), 0600) != 0 ||
        !writeProgram(scriptDir + "/down.sh", "touch '" + marker.toUtf8() + "'"))
        return false;

    ScriptSetting remote;
    remote.setScriptName(QStringLiteral("remote"));
    remote.setProtocol(ScriptSetting::ProtocolTelnet);
    remote.setHostOS(ScriptSetting::HostOSLinux);
    remote.setHostName(QStringLiteral("127.0.0.1"));
    remote.setConnectionTimeout(5);
    remote.setShutdownTime(10);
    remote.setScriptPath(QStringLiteral("down.usc"));
    remote.setEnabledExecShutdown(1);
    ScriptSetting local;
    local.setScriptName(QStringLiteral("local"));
    local.setProtocol(ScriptSetting::ProtocolCommandLine);
    local.setShutdownTime(10);
    local.setScriptPath(QStringLiteral("down.sh"));
    local.setEnabledExecShutdown(1);
    ScriptSettingFileAccess store;
    store.create(remote);
    store.create(local);
    return store.readAll().size() == 2;
}

} // namespace

class TestWatchNoDisk : public QObject
{
    Q_OBJECT

    ConsoleRecordExchange m_console;

private slots:
    void mainsFailureRunsWithoutFileSystemCalls_data();
    void mainsFailureRunsWithoutFileSystemCalls();
    void logWorkRunsWithoutFileSystemCalls();
    void eventsReachTheDiskWhileTheUpsLogChatters();
    void mainsFailureOnTimeUnderDiskLoad_data();
    void mainsFailureOnTimeUnderDiskLoad();
    void startRemovalsLetTheLogsWrite();
};

void TestWatchNoDisk::mainsFailureRunsWithoutFileSystemCalls_data()
{
    QTest::addColumn<bool>("console");
    // The event after which the disk turns slow.
    QTest::addColumn<int>("slowAfter");
    QTest::newRow("no console") << false << 1002;
    // A console shows the top page all along, as it does, with a request
    // every 2 s: its local times are converted without a look at a zone
    // file.
    QTest::newRow("console on the top page") << true << 1002;
    // As soon as the UPS is connected, with the start's own log work (the
    // trimming of every log) still waiting for the writer.
    QTest::newRow("slow from the connection on") << false << 1001;
}

void TestWatchNoDisk::mainsFailureRunsWithoutFileSystemCalls()
{
    QFETCH(bool, console);
    QFETCH(int, slowAfter);
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdownS, 1, 1, 600));
    if (console)
        QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString scriptRan = fixture.root() + "/script-ran";
    QVERIFY(writeShutdownScripts(fixture, scriptRan));
    const QString arm = fixture.root() + "/slow-disk";
    const QString log = fixture.root() + "/watch-fs.log";
    loadShim(fixture, arm, log, kDelayMs);
    // A slow drain: the battery outlasts the countdown and the sequence.
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY2(fixture.startWithSimulator(scenario), qPrintable(fixture.startFailure()));
    QVERIFY2(fixture.waitForEvent(slowAfter, 30000), qPrintable(fixture.timeline()));
    QLocalSocket link;
    QTimer topPage;
    // When each request went out, and whether it had its answer.
    QList<QPair<qint64, bool>> topPageRequests;
    qint64 slowestReplyMs = 0;
    if (console) {
        registerRecordMetaTypes();
        m_console.init();
        QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));
        topPage.setInterval(kTopPageMs);
        connect(&topPage, &QTimer::timeout, [&] {
            for (const char *dataId : {"DATA_ID_TOP_UPS_INFO", "DATA_ID_TOP_UPS_GRAPH_BORDER"}) {
                QElapsedTimer took;
                took.start();
                const qint64 sent = QDateTime::currentMSecsSinceEpoch();
                const bool answered =
                    !m_console.exchange(&link, dataId, {}, {}, kTopPageReplyBoundMs).isEmpty();
                topPageRequests.append({sent, answered});
                slowestReplyMs = qMax(slowestReplyMs, took.elapsed());
            }
        });
        topPage.start();
    }

    // The disk turns slow while the agent watches (a console logged on
    // before); a few observation periods of steady state, then the mains
    // fail.
    QFile marker(arm);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const auto logged = [&](const QByteArray &text) {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged("armed "), 10000);
    // The connection's 1002 follows however slow the disk is.
    QVERIFY2(fixture.waitForEvent(1002, kEntryBoundMs),
             qPrintable(writerWork(fixture, 0) + fixture.timeline()));
    // What the shim cannot see, the kernel does: every path call of the
    // main thread from here to the OS shutdown.
    PathCallTrace kernelView;
    const bool kernelSees = PathCallTrace::allowed();
    if (kernelSees)
        QVERIFY2(kernelView.start(fixture.agentPid(), fixture.agentPid(),
                                  fixture.root() + "/main-thread.strace"),
                 "strace did not attach to the agent's main thread");
    else
        qWarning("kernel.yama.ptrace_scope forbids tracing: the shim's view alone");
    QTest::qWait(3000);
    // What every thread of the agent does from the failure on, for a late
    // event's message.
    AgentThreadsSampler threads(fixture.agentPid());
    threads.start();
    const QDateTime mainsOff = QDateTime::currentDateTime();
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));

    // The OS shutdown comes after the countdown and the sequence's steps;
    // the entries of the event log follow as the slow disk takes them.
    // A main thread that waits for the disk may never get there: what it
    // did is shown first.
    (void)QTest::qWaitFor([&] { return !fixture.shutdownCalls().isEmpty(); }, 60000);
    const qint64 shutdownAt = fixture.shutdownCalls().isEmpty()
                                  ? QDateTime::currentMSecsSinceEpoch()
                                  : fixture.shutdownCallTimes().value(0).toMSecsSinceEpoch();
    topPage.stop();
    const QStringList calls = recordedCalls(log, shutdownAt);
    QVERIFY2(calls.isEmpty(), qPrintable(calls.mid(0, 40).join('\n')));
    if (kernelSees) {
        const QStringList seen = kernelView.stop(shutdownAt);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.mid(0, 40).join('\n')));
    }
    QVERIFY2(!fixture.shutdownCalls().isEmpty(), qPrintable(fixture.timeline()));
    // The entries wait for the slow disk, each at most one turn of every
    // log; should they not come, the writer's calls and what each thread
    // did meanwhile tell a queue behind the disk from a writer kept by one
    // log.
    const qint64 offMs = mainsOff.toMSecsSinceEpoch();
    QVERIFY2(
        fixture.waitForEvent(3002, int(qMax<qint64>(0, offMs + kCountdownEntryBoundMs -
                                                           QDateTime::currentMSecsSinceEpoch()))),
        qPrintable(writerWork(fixture, offMs) +
                   threads.picture(QDateTime::currentMSecsSinceEpoch() - offMs - 30000) + "\n" +
                   fixture.timeline()));
    qInfo("3002 on the disk %lld ms after mains off", QDateTime::currentMSecsSinceEpoch() - offMs);
    // The UPS library's debug log has its turns too: its lines of the
    // outage follow within a round.
    const QString upsLog = QString::fromStdString(CommonDirUtils::instance()->concatPath(
                               CommonDirUtils::instance()->getLogDir(), "UPSController")) +
                           mainsOff.date().toString("MMdd") + ".txt";
    const QString offStamp = mainsOff.toString("yyyy-MM-dd hh:mm:ss.zzz");
    const auto upsLogged = [&] {
        for (const QByteArray &line : fileText(upsLog).split('\n')) {
            if (QString::fromUtf8(line.left(23)) >= offStamp)
                return true;
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(upsLogged, kRoundMs),
             qPrintable(writerWork(fixture, offMs) + upsLog + " has no line of the outage"));
    // The console was served all along: every request it made through the
    // failure and the countdown had its answer, however many a loaded
    // machine let it make (the shutdown that follows logs the console off).
    if (console) {
        const qint64 countdownEnd = fixture.firstEvent(3002, 2001).time.toMSecsSinceEpoch();
        int before = 0;
        int answered = 0;
        for (const auto &request : qAsConst(topPageRequests)) {
            if (request.first < countdownEnd) {
                ++before;
                answered += request.second ? 1 : 0;
            }
        }
        qInfo(
            "%d of %d top-page requests up to the countdown's end answered, the slowest in %lld ms",
            answered, before, slowestReplyMs);
        QVERIFY2(before >= 4 && answered == before,
                 qPrintable(QString("%1 of %2 answered").arg(answered).arg(before)));
    }
    QFile::remove(arm);
    // The scripts' own disk work was slow as well, on the script runner's
    // thread; the local one runs after the failed telnet run.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(scriptRan), qPrintable(fixture.timeline()), 30000);
    QVERIFY(QFile::exists(fixture.root() + "/telnet-ran"));

    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const AgentFixture::Event countdownEnd = fixture.firstEvent(3002, 2001);
    const qint64 detected = mainsOff.msecsTo(failure.time);
    const qint64 counted = failure.time.msecsTo(countdownEnd.time);
    qInfo("2001 %lld ms after mains off, 3002 %lld ms after 2001, OS shutdown %lld ms after "
          "mains off",
          detected, counted, shutdownAt - mainsOff.toMSecsSinceEpoch());
    threads.stop();
    QVERIFY2(detected >= 0 && detected <= kDetectionMs,
             qPrintable(threads.picture(0, detected) + "\n" + fixture.timeline()));
    QVERIFY2(qAbs(counted - kCountdownS * 1000) <= kCountdownSlackMs,
             qPrintable(threads.picture(detected, detected + counted) + "\n" + fixture.timeline()));

    // The agent stops on a quick disk again.
    QTRY_VERIFY_WITH_TIMEOUT(logged("disarmed "), 5000);
    QCOMPARE(fixture.stopAgent(), 0);
}

// What the logs do on the disk for a console and on their own (searches,
// a term change, a save, the log output's periodic step, a deletion), the
// reads of an accounts file edited by hand, an account change with its log,
// the scripts folder's list and the serial ports' are done on other threads;
// a mains failure meanwhile is logged at once.
void TestWatchNoDisk::logWorkRunsWithoutFileSystemCalls()
{
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdownS, 1, 1, 600));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QDate today = QDate::currentDate();
    LogHistoryFiles::Written written;
    // Two days of history, a data record every 10 minutes and an event
    // with every third.
    QVERIFY(LogHistoryFiles::writeDays(fixture.root(), today.addDays(-2), today.addDays(-1),
                                       "HISTORY1", {1002, 1001, 2002, 3001}, &written, 600000, 3));
    const QString arm = fixture.root() + "/slow-disk";
    const QString log = fixture.root() + "/watch-fs.log";
    loadShim(fixture, arm, log, kLogWorkDelayMs);
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY2(fixture.startWithSimulator(scenario), qPrintable(fixture.startFailure()));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));

    QFile marker(arm);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QTRY_VERIFY_WITH_TIMEOUT(fileText(log).contains("armed "), 10000);

    // One request and its command's reply, the arguments set first.
    const auto request = [&](const QString &dataId, const QString &command,
                             const QVariantList &arguments, const QVariantMap &items = {}) {
        CommandClass *sent = m_console.record(dataId)->commandMap.value(command);
        if (arguments.size() > 0)
            sent->argument1 = arguments[0];
        if (arguments.size() > 1)
            sent->argument2 = arguments[1];
        if (arguments.size() > 2)
            sent->argument3 = arguments[2];
        const QList<ExternalCommunicationDataClass> replies =
            m_console.exchange(&link, dataId, items, {}, kLogReplyMs);
        return replies.isEmpty() || replies.first().getCommuError() != 0
                   ? CommandClass()
                   : replies.first().commandClassMap().value(command);
    };
    const QDateTime from(today.addDays(-7), QTime(0, 0));
    const QDateTime to(today.addDays(1), QTime(0, 0));
    for (const QString &logName : {QStringLiteral("EVENTLOG"), QStringLiteral("DATALOG")}) {
        const CommandClass began =
            request("DATA_ID_BEGIN_SEARCH_" + logName, "BEGIN_SEARCH_" + logName, {from, to});
        QCOMPARE(began.result.toInt(), 0);
        const qlonglong total = began.itemMap.value("ITEM_" + logName + "_TOTAL_NUMBER")
                                    .toString()
                                    .section(',', 0, 0)
                                    .toLongLong();
        QVERIFY2(total >= (logName == "DATALOG" ? written.dataRecords : written.events),
                 qPrintable(QString::number(total)));
        const qlonglong handle =
            began.itemMap.value("ITEM_" + logName + "_SEARCH_HANDLE").toLongLong();
        const CommandClass page =
            request("DATA_ID_GET_SEARCH_" + logName, "GET_SEARCH_" + logName, {handle, 0, 20});
        QCOMPARE(page.result.toInt(), 0);
        QCOMPARE(page.listMap.value("ITEM_" + logName + "_LIST").size(), 20);
        QCOMPARE(request("DATA_ID_END_SEARCH_" + logName, "END_SEARCH_" + logName, {},
                         {{"ITEM_" + logName + "_SEARCH_HANDLE_END", handle}})
                     .result.toInt(),
                 0);
    }
    QCOMPARE(request("DATA_ID_SET_EVENTLOG_TERM", "SET_EVENTLOG_TERM", {},
                     {{"ITEM_EVENTLOG_TERM_SET", 2}})
                 .result.toInt(),
             0);
    const int saved =
        request("DATA_ID_EVENTLOG_SAVE", "SAVE_EVENTLOG", {QStringLiteral("en_US")}).result.toInt();
    QVERIFY2(saved == 0, fixture.agentOutput().right(4000).constData());
    // The log output's own step, a while after the start.
    const auto stepped = [&] {
        return fixture.agentOutput().contains("OutputLogController::execOutputDataLog");
    };
    QTRY_VERIFY_WITH_TIMEOUT(stepped(), kFirstStepMs + 60000 - int(sinceStart.elapsed()));
    QCOMPARE(request("DATA_ID_DELETE_ALL_DATALOG", "DELETE_ALL_DATALOG", {}).result.toInt(), 0);

    // The accounts file edited by hand counts at the next logon: one that
    // does not parse refuses it, the good one lets the account in again.
    m_console.exchange(&link, "DATA_ID_LOGOUT");
    link.abort();
    const QString accounts = fixture.iniDir() + "/UserAccessSetting.ini";
    const QByteArray good = fileText(accounts);
    QVERIFY(!good.isEmpty());
    const auto writeAccounts = [&accounts](const QByteArray &text) {
        QFile file(accounts);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size();
    };
    QVERIFY(writeAccounts("[USER_ACCESS_AUTH_0\nUSER_ID=Admin\n" + good));
    {
        QLocalSocket refused;
        QVERIFY(ConsoleRecordExchange::connectLink(&refused));
        QVERIFY(!m_console.logOn(&refused));
    }
    QVERIFY(writeAccounts(good));
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));
    // An account added (the accounts saved, the change logged), the
    // account log read back, and the scripts folder listed.
    QCOMPARE(request("DATA_ID_SET_USER_ACCESS_RIGHTS_INFO", "SET_USER_PERMISSION_INFO", {},
                     {{"ITEM_USER_ACCESS_LIST_ID_SET", -1},
                      {"ITEM_USER_ACCESS_LOGIN_ID_SET", "watcher"},
                      {"ITEM_USER_ACCESS_PASSWORD_SET", ConsoleRecordExchange::passwordHash("pw")},
                      {"ITEM_USER_ACCESS_PREMISSION_SET", 1},
                      {"ITEM_USER_ACCESS_USER_AUTH_SET", ""}})
                 .result.toInt(),
             0);
    const CommandClass accountLog =
        request("DATA_ID_GET_USER_ACCESS_RIGHTS_LOG", "GET_USER_PERMISSION_LOG", {});
    QCOMPARE(accountLog.result.toInt(), 0);
    QStringList entries;
    for (const QVariant &entry : accountLog.listMap.value("ITEM_USER_ACCESS_LOG")) {
        for (const QVariant &field : entry.value<CommandClass>().itemMap)
            entries << field.toString();
    }
    QVERIFY2(entries.join('\n').contains("watcher"), qPrintable(entries.join('\n')));
    QCOMPARE(request("DATA_ID_GET_SCRIPT_INFO_LIST", "GET_SCRIPT_LIST", {}).result.toInt(), 0);
    // The serial ports are looked for in the device folders: whatever the
    // machine has, the answer comes from another thread.
    QVERIFY(request("DATA_ID_GET_AVAILABLE_PORT", "GET_AVAILABLE_PORT", {}).result.isValid());

    // What every thread of the agent does from the failure on, for a late
    // event's message.
    AgentThreadsSampler threads(fixture.agentPid());
    threads.start();
    const QDateTime mainsOff = QDateTime::currentDateTime();
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    QVERIFY2(fixture.waitForEvent(3002, 60000),
             qPrintable(writerWork(fixture, mainsOff.toMSecsSinceEpoch()) +
                        threads.picture(QDateTime::currentMSecsSinceEpoch() -
                                        mainsOff.toMSecsSinceEpoch() - 30000) +
                        "\n" + fixture.timeline()));
    QStringList calls = recordedCalls(log, QDateTime::currentMSecsSinceEpoch());
    // Printed a line at a time: a failure's message is cut short.
    for (const QString &line : grouped(calls).split('\n', Qt::SkipEmptyParts))
        qInfo("main thread: %s", qPrintable(line));
    QVERIFY2(calls.isEmpty(), qPrintable(grouped(calls)));
    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const AgentFixture::Event countdownEnd = fixture.firstEvent(3002, 2001);
    const qint64 detected = mainsOff.msecsTo(failure.time);
    const qint64 counted = failure.time.msecsTo(countdownEnd.time);
    qInfo("2001 %lld ms after mains off, 3002 %lld ms after 2001", detected, counted);
    threads.stop();
    QVERIFY2(detected >= 0 && detected <= kDetectionMs,
             qPrintable(threads.picture(0, detected) + "\n" + fixture.timeline()));
    QVERIFY2(qAbs(counted - kCountdownS * 1000) <= kCountdownSlackMs,
             qPrintable(threads.picture(detected, detected + counted) + "\n" + fixture.timeline()));

    QFile::remove(arm);
    QTRY_VERIFY_WITH_TIMEOUT(fileText(log).contains("disarmed "), 5000);
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

// On battery the UPS library's debug log gets a line every second or so; with
// every write of a day file taking 2 s, it has an entry waiting at every turn
// of the log writer. A console's change and the return of the mains are in
// the event log all the same, each after at most one turn of every log.
void TestWatchNoDisk::eventsReachTheDiskWhileTheUpsLogChatters()
{
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    // A countdown that outlasts the test.
    QVERIFY(fixture.writeShutdownTimes(600, 1, 1, 600));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    const QString arm = fixture.root() + "/slow-disk";
    loadShim(fixture, arm, fixture.root() + "/watch-fs.log", kDelayMs);
    fixture.setAgentEnvironment("WATCH_FS_DAY_FILES_ONLY", "1");
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY2(fixture.startWithSimulator(scenario), qPrintable(fixture.startFailure()));
    QVERIFY2(fixture.waitForEvent(1002, 30000), qPrintable(fixture.timeline()));
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));

    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    QVERIFY2(fixture.waitForEvent(2001, kDetectionMs + kWriteRoundsBoundMs),
             qPrintable(fixture.timeline()));
    // The UPS library's log chatters: its day file grows, and then it is
    // slowed with the others.
    const QString upsLog = QString::fromStdString(CommonDirUtils::instance()->concatPath(
                               CommonDirUtils::instance()->getLogDir(), "UPSController")) +
                           QDate::currentDate().toString("MMdd") + ".txt";
    const qint64 before = QFileInfo(upsLog).size();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(upsLog).size() > before, qPrintable(upsLog), 10000);
    QFile marker(arm);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    const qint64 armed = QDateTime::currentMSecsSinceEpoch();
    // The writer is held on the UPS log's day file: the chatter is slowed.
    QTRY_VERIFY2_WITH_TIMEOUT(writerWork(fixture, armed).contains("UPSController"),
                              qPrintable(writerWork(fixture, armed)), 3 * kDelayMs);

    QVERIFY(m_console.send(&link, "DATA_ID_SET_EVENTLOG_TERM", {{"ITEM_EVENTLOG_TERM_SET", 2}}));
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(&link, kTopPageReplyBoundMs);
    QVERIFY(reply.size() == 1 && reply.first().getCommuError() == 0);
    QCOMPARE(reply.first().commandClassMap().value("SET_EVENTLOG_TERM").result.toInt(), 0);
    const qint64 changed = QDateTime::currentMSecsSinceEpoch();
    // The change's event (1018).
    QVERIFY2(fixture.waitForEvent(1018, kWriteRoundsBoundMs),
             qPrintable(writerWork(fixture, changed) + fixture.timeline()));
    qInfo("the change's event on the disk %lld ms after the reply",
          QDateTime::currentMSecsSinceEpoch() - changed);

    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    const qint64 returned = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(fixture.waitForEvent(1001, kDetectionMs + kWriteRoundsBoundMs, 2001),
             qPrintable(writerWork(fixture, returned) + fixture.timeline()));
    qInfo("the mains' return on the disk %lld ms after the mains came back; %s",
          QDateTime::currentMSecsSinceEpoch() - returned, qPrintable(writerWork(fixture, armed)));
    QFile::remove(arm);
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

void TestWatchNoDisk::mainsFailureOnTimeUnderDiskLoad_data()
{
    QTest::addColumn<QStringList>("ddOptions");
    // Through the page cache, each file flushed at its end; and straight to
    // the device.
    QTest::newRow("buffered writers") << QStringList{"conv=fsync"};
    QTest::newRow("direct writers") << QStringList{"oflag=direct"};
}

void TestWatchNoDisk::mainsFailureOnTimeUnderDiskLoad()
{
    QFETCH(QStringList, ddOptions);
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeShutdownTimes(kCountdownS, 1, 1, 600));
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY2(fixture.startWithSimulator(scenario), qPrintable(fixture.startFailure()));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());

    DiskLoad load(fixture.root(), ddOptions);
    QTRY_VERIFY_WITH_TIMEOUT(load.busy(), 60000);
    QVERIFY(load.running());
    // What every thread of the agent does from the failure on, for a late
    // event's message.
    AgentThreadsSampler threads(fixture.agentPid());
    threads.start();
    const QDateTime mainsOff = QDateTime::currentDateTime();
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));

    QTRY_VERIFY2_WITH_TIMEOUT(!fixture.shutdownCalls().isEmpty(), qPrintable(fixture.timeline()),
                              90000);
    QVERIFY2(fixture.waitForEvent(3002, 60000),
             qPrintable(threads.picture(QDateTime::currentMSecsSinceEpoch() -
                                        mainsOff.toMSecsSinceEpoch() - 30000) +
                        "\n" + fixture.timeline()));
    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const AgentFixture::Event countdownEnd = fixture.firstEvent(3002, 2001);
    const qint64 detected = mainsOff.msecsTo(failure.time);
    const qint64 counted = failure.time.msecsTo(countdownEnd.time);
    qInfo("2001 %lld ms after mains off, 3002 %lld ms after 2001", detected, counted);
    threads.stop();
    QVERIFY2(detected >= 0 && detected <= kDetectionMs,
             qPrintable(threads.picture(0, detected) + "\n" + fixture.timingReport() +
                        fixture.timeline()));
    QVERIFY2(qAbs(counted - kCountdownS * 1000) <= kCountdownSlackMs,
             qPrintable(threads.picture(detected, detected + counted) + "\n" +
                        fixture.timingReport() + fixture.timeline()));
    QCOMPARE(fixture.stopAgent(), 0);
}

// Every log that trims its day files at the start (the event log, the data
// log, the UPS library's and the bus log) holds the day files of the 330
// days before today, and each write of a day file takes 2 s and each
// removal 0.5 s from the start on: the start event and the UPS's events
// reach the disk within two rounds of write turns while the removals go on,
// and a stop during them writes every entry logged more than the stop's
// wait before it.
void TestWatchNoDisk::startRemovalsLetTheLogsWrite()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    const QDate today = QDate::currentDate();
    const QString logDir = LogHistoryFiles::logDir(fixture.root());
    const QStringList trimmed{logDir + "/eventlog", logDir + "/UPSController", logDir + "/log",
                              LogHistoryFiles::dataDir(fixture.root()) + "/datalog"};
    QVERIFY(QDir().mkpath(logDir) && QDir().mkpath(LogHistoryFiles::dataDir(fixture.root())));
    for (const QString &prefix : trimmed) {
        for (int i = 1; i <= 330; ++i) {
            QFile file(prefix + today.addDays(-i).toString("MMdd") + ".txt");
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
        }
    }
    const auto oldFilesLeft = [&] {
        int left = 0;
        for (const QString &prefix : trimmed) {
            const QFileInfo info(prefix);
            const QString todays = info.fileName() + today.toString("MMdd") + ".txt";
            for (const QString &name :
                 QDir(info.path()).entryList({info.fileName() + "????.txt"}, QDir::Files))
                left += name == todays ? 0 : 1;
        }
        return left;
    };
    const int oldFiles = oldFilesLeft();
    const QString arm = fixture.root() + "/slow-disk";
    loadShim(fixture, arm, fixture.root() + "/watch-fs.log", kDelayMs);
    fixture.setAgentEnvironment("WATCH_FS_DAY_FILES_ONLY", "1");
    fixture.setAgentEnvironment("WATCH_FS_UNLINK_DELAY_MS", QString::number(kUnlinkDelayMs));
    QFile marker(arm);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    fixture.acceptSimulatorCommands();
    fixture.setStartBoundMs(kStartRoundsBoundMs + 10000);
    QVERIFY2(fixture.startWithSimulator("on-line.scn"), qPrintable(fixture.startFailure()));
    const qint64 seen = QDateTime::currentMSecsSinceEpoch();
    const qint64 startLag = seen - fixture.firstEvent(1003).time.toMSecsSinceEpoch();
    QVERIFY2(startLag <= kStartRoundsBoundMs,
             qPrintable(QString("1003 on the disk %1 ms after it was logged; ").arg(startLag) +
                        writerWork(fixture, seen - startLag)));
    qInfo("1003 on the disk %lld ms after it was logged, %d of %d old day files removed", startLag,
          oldFiles - oldFilesLeft(), oldFiles);

    // The power fails and comes back; then, the stop's wait after the last
    // event was logged, the stop comes while the removals still go on.
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    QVERIFY2(fixture.waitForEvent(2001, kDetectionMs + kStartRoundsBoundMs),
             qPrintable(writerWork(fixture, seen) + fixture.timeline()));
    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    QVERIFY2(fixture.waitForEvent(1001, kDetectionMs + kStartRoundsBoundMs, 2001),
             qPrintable(writerWork(fixture, seen) + fixture.timeline()));
    const qint64 lastLogged = fixture.firstEvent(1001, 2001).time.toMSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentMSecsSinceEpoch() > lastLogged + kStopWaitMs,
                             2 * kStopWaitMs);
    const int leftAtStop = oldFilesLeft();
    QVERIFY2(leftAtStop > 0, "the removals were over before the stop");
    const QList<AgentFixture::Event> before = fixture.events();
    QElapsedTimer stopping;
    stopping.start();
    const int status = fixture.terminateAgent();
    const qint64 stopMs = stopping.elapsed();
    const QByteArray output = fixture.agentOutput();
    QVERIFY2(status == 0,
             qPrintable(QString("the stop: status %1 after %2 ms; ").arg(status).arg(stopMs) +
                        writerWork(fixture, QDateTime::currentMSecsSinceEpoch() - stopMs) +
                        QString::fromUtf8(output.right(2500))));
    QVERIFY2(!output.contains("could not be written in the"),
             output.mid(output.indexOf("could not be written in the") - 40, 300).constData());
    qInfo("the stop took %lld ms with %d old day files left", stopMs, leftAtStop);
    // What was on the disk before the stop is still there, and the stop's
    // own event came after it.
    const QList<AgentFixture::Event> after = fixture.events();
    QVERIFY(after.size() >= before.size());
    QVERIFY(fixture.eventIds().contains(1004));
    QFile::remove(arm);
}

QTEST_GUILESS_MAIN(TestWatchNoDisk)
#include "tst_watchnodisk.moc"
