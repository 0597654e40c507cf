// The agent keeps watching the UPS while it does a console's long request.
// A fresh agent holds fifteen weeks of history (one data record a minute, an
// event every quarter of an hour); a console logged on as Admin over the
// local socket starts one long operation, and the simulator's mains fail
// while it runs. The failure is logged within the usual detection time while
// the operation runs, the countdown ends on time, and the operation still
// ends with its reply. The data-log PDF's helper stays within a sane memory
// bound. The same holds with the disk of the data root kept busy by writers
// of large files, as a backup or a large copy beside the agent would.

#include "AgentFixture.h"
#include "AgentThreadsSampler.h"
#include "CommonDirUtils.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "DiskLoad.h"
#include "ExternalCommunicationDataClass.h"
#include "LogHistoryFiles.h"
#include "RecordMetaTypes.h"
#include "RefusalCodes.h"
#include "ThreadSampler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

#include <signal.h>

namespace {

// serial and model of the simulator
const char kUpsId[] = "SIM0000001SIMUPS-1000";
// The logs' longest term is 15 weeks; the agent removes the day files from
// 105 days back on.
constexpr int kHistoryDays = 104;
constexpr int kCountdownS = 10;
// The bounds are what a loaded 2-core machine allows the agent's watch
// (its main thread) once it touches no disk: a late event prints what that
// thread did while the event was pending (ThreadSampler), so a late run says
// whether it waited for the disk, a lock or a CPU.
// How long mains takes to show up as 2001 in the log while the operation
// runs: the UPS library reads the status about every 2 s (up to 2.3 s) and
// the agent looks at it every second, about 3.3 s at worst; a held loop
// showed as 3.1-280 s.
constexpr qint64 kDetectionMs = 4000;
// When the operation cannot have held the loop that long, a late 2001 is
// only the machine's load; it is still late past a countdown's length, when
// the shutdown's margin is gone.
constexpr qint64 kLateDetectionMs = kCountdownS * 1000;
// The countdown ends its seconds after the failure was logged.
constexpr qint64 kCountdownSlackMs = 1000;
// The operation is off the critical path: it only has to end at some point.
constexpr qint64 kOperationBoundMs = 360000;
constexpr qint64 kPdfHelperPeakKiB = 400 * 1024;
// The busy disk's writers: files of this size, each synced at its end, keep
// it busy with writes and syncs through every operation; a removed file's
// pages still being written hold the row's end, the larger the longer.
constexpr int kLoadFileMiB = 256;

enum Arguments
{
    NoArguments,
    Ups,
    Locale,
    UpsLocale,
    LastYear
};

struct Process
{
    qint64 pid = 0;
    qint64 parent = 0;
    QString program; // argv[0]
};

QList<Process> processes()
{
    QList<Process> found;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // The name in parentheses may hold blanks and parentheses itself.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        found << Process{pid, fields.value(1).toLongLong(),
                         QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0))};
    }
    return found;
}

// The agent itself: started with a terminal, it runs below the launcher.
qint64 agentProcess(qint64 started)
{
    const QList<Process> all = processes();
    QList<qint64> family{started};
    for (int i = 0; i < family.size(); ++i) {
        for (const Process &process : all) {
            if (process.parent == family.at(i))
                family << process.pid;
        }
    }
    for (const Process &process : all) {
        if (family.contains(process.pid) && QFileInfo(process.program).fileName() == "Sentrel")
            return process.pid;
    }
    return started;
}

qint64 statusKiB(qint64 pid, const char *field)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QByteArray run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

QString ms(qint64 value)
{
    return value < 0 ? QStringLiteral("none") : QString::number(value) + " ms";
}

} // namespace

class TestWatchDuringLongWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainsFailureDuringOperation_data();
    void mainsFailureDuringOperation();
    void mainsFailureDuringOperationOnBusyDisk_data();
    void mainsFailureDuringOperationOnBusyDisk();

private:
    // The row's operation, and the mains failure during it.
    void failMainsDuringOperation(bool busyDisk);
    ExternalCommunicationDataClass exchange(QLocalSocket *link, const QString &dataId, bool *ok);
    bool writeEncryptedSettingsArchive(const AgentFixture &fixture);
    void watchChildren(qint64 root);
    // The reply once a whole frame is there; false while none is.
    bool takeReply(QLocalSocket *link, ExternalCommunicationDataClass *reply);
    void checkPdf(const QString &folder);

    QTemporaryDir m_history{"/tmp/vyxhistoryXXXXXX"};
    LogHistoryFiles::Written m_written;
    ConsoleRecordExchange m_exchange;

    // What the watch of the agent's children saw in the current row.
    qint64 m_helperPeakKiB = -1;
    QElapsedTimer m_clock;
    qint64 m_helperFirstMs = -1;
    qint64 m_helperLastMs = -1;
    qint64 m_childFirstMs = -1;
    QList<Process> m_children;
};

void TestWatchDuringLongWork::initTestCase()
{
    // The PDF helper draws on Qt's offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QVERIFY(m_history.isValid());
    registerRecordMetaTypes();
    m_exchange.init();
    const QDate today = QDate::currentDate();
    QElapsedTimer took;
    took.start();
    // No id the rows look for (1003, 2001, 3002), and only days before today:
    // the fixture reads today's file.
    QVERIFY(LogHistoryFiles::writeDays(m_history.path(), today.addDays(-kHistoryDays),
                                       today.addDays(-1), kUpsId, {1002, 1001, 2002, 3001},
                                       &m_written));
    qInfo("history of %d days: %lld data records, %lld events, written in %lld ms", kHistoryDays,
          m_written.dataRecords, m_written.events, took.elapsed());
}

void TestWatchDuringLongWork::mainsFailureDuringOperation_data()
{
    QTest::addColumn<QString>("dataId");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("arguments");
    // After the request, the moment the mains fail; the short operations are
    // still running then.
    QTest::addColumn<int>("failAfterMs");
    // The archive cannot be read without its password: failing is right.
    QTest::addColumn<bool>("mayFail");

    QTest::newRow("no operation") << QString() << QString() << int(NoArguments) << 0 << false;
    QTest::newRow("data-log PDF") << "DATA_ID_DATALOG_MAKE_PDF"
                                  << "MAKE_PDF_DATALOG" << int(Ups) << 2000 << false;
    QTest::newRow("event-log PDF") << "DATA_ID_EVENTLOG_MAKE_PDF"
                                   << "MAKE_PDF_EVENTLOG" << int(NoArguments) << 500 << false;
    QTest::newRow("event-log save") << "DATA_ID_EVENTLOG_SAVE"
                                    << "SAVE_EVENTLOG" << int(Locale) << 500 << false;
    QTest::newRow("data-log save") << "DATA_ID_DATALOG_SAVE"
                                   << "SAVE_DATALOG" << int(UpsLocale) << 500 << false;
    QTest::newRow("system information save")
        << "DATA_ID_SAVE_SYSTEM_INFO"
        << "SAVE_SYSTEM_INFO" << int(UpsLocale) << 2000 << false;
    QTest::newRow("settings export") << "DATA_ID_EXPORT_SYSTEM_INFO"
                                     << "EXPORT_SYSTEM_INFO" << int(NoArguments) << 0 << false;
    QTest::newRow("encrypted settings import, agent on a terminal")
        << "DATA_ID_IMPORT_SYSTEM_INFO"
        << "IMPORT_SYSTEM_INFO" << int(NoArguments) << 2000 << true;
    QTest::newRow("event-log search over a year")
        << "DATA_ID_BEGIN_SEARCH_EVENTLOG"
        << "BEGIN_SEARCH_EVENTLOG" << int(LastYear) << 300 << false;
    QTest::newRow("data-log search over a year")
        << "DATA_ID_BEGIN_SEARCH_DATALOG"
        << "BEGIN_SEARCH_DATALOG" << int(LastYear) << 300 << false;
}

void TestWatchDuringLongWork::mainsFailureDuringOperation()
{
    failMainsDuringOperation(false);
}

void TestWatchDuringLongWork::mainsFailureDuringOperationOnBusyDisk_data()
{
    mainsFailureDuringOperation_data();
}

void TestWatchDuringLongWork::mainsFailureDuringOperationOnBusyDisk()
{
    failMainsDuringOperation(true);
}

void TestWatchDuringLongWork::failMainsDuringOperation(bool busyDisk)
{
    QFETCH(QString, dataId);
    QFETCH(QString, command);
    QFETCH(int, arguments);
    QFETCH(int, failAfterMs);
    QFETCH(bool, mayFail);
    const bool import = command == "IMPORT_SYSTEM_INFO";
    const bool dataPdf = command == "MAKE_PDF_DATALOG";

    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(LogHistoryFiles::copyDays(m_history.path(), fixture.root()));
    QVERIFY(fixture.writeShutdownTimes(kCountdownS, 1, 1, 600));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    // The system information names the operating system.
    QVERIFY(QDir().mkpath(fixture.rooted("/etc")));
    QFile osRelease(fixture.rooted("/etc/os-release"));
    QVERIFY(osRelease.open(QIODevice::WriteOnly));
    osRelease.write("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    osRelease.close();
    const QString programs = fixture.rooted("/usr/local/bin/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));
    if (import) {
        QVERIFY(writeEncryptedSettingsArchive(fixture));
        fixture.runAgentWithTerminal();
    }
    // A slow drain: the battery outlasts the slowest row.
    const QString scenario = fixture.scenarioCopy("on-line.scn", "drain 0.1");
    QVERIFY(!scenario.isEmpty());
    fixture.acceptSimulatorCommands();
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());

    // A helper the agent left running when the row ends goes with it.
    struct Reaper
    {
        QList<Process> *seen;
        ~Reaper()
        {
            for (const Process &child : *seen) {
                QFile cmdline(QString("/proc/%1/cmdline").arg(child.pid));
                if (cmdline.open(QIODevice::ReadOnly) &&
                    QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0)) == child.program)
                    ::kill(pid_t(child.pid), SIGKILL);
            }
            seen->clear();
        }
    } reaper{&m_children};

    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_exchange.logOn(&link));
    // The UPS list names the simulated UPS once the agent has identified it.
    QVariantList upses;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            bool ok = false;
            upses = exchange(&link, "DATA_ID_UPS_LIST", &ok)
                        .commandClassMap()
                        .value("GET_UPS_LIST")
                        .listMap.value("ITEM_UPS_LIST");
            return ok && !upses.isEmpty();
        }(),
        20000);
    QCOMPARE(upses.size(), 1);
    QCOMPARE(upses.first().value<CommandClass>().itemMap.value("STRUCT_UPS_ID").toString(),
             QString(kUpsId));
    // The writers flush each file at its end, as a copy does.
    std::unique_ptr<DiskLoad> load;
    if (busyDisk) {
        load = std::make_unique<DiskLoad>(fixture.root(), QStringList{"conv=fsync"}, kLoadFileMiB);
        QTRY_VERIFY_WITH_TIMEOUT(load->busy(), 60000);
    }

    m_clock.start();
    m_helperPeakKiB = m_helperFirstMs = m_helperLastMs = m_childFirstMs = -1;
    qint64 requestMs = -1;
    if (!command.isEmpty()) {
        DataClass *data = m_exchange.record(dataId);
        QVERIFY(data);
        CommandClass *request = data->commandMap.value(command);
        QVERIFY(request);
        switch (arguments) {
        case Ups:
            request->argument1 = QString(kUpsId);
            break;
        case Locale:
            request->argument1 = QStringLiteral("en_US");
            break;
        case UpsLocale:
            request->argument1 = QString(kUpsId);
            request->argument2 = QStringLiteral("en_US");
            break;
        case LastYear:
            request->argument1 = QDateTime(QDate::currentDate().addYears(-1), QTime(0, 0));
            request->argument2 = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
            break;
        }
        request->result = -1;
        // Written, not waited for: the reply comes when the operation ends.
        link.write(ConsoleLinkFrame::encode(
            QVariant(0), {QVariant::fromValue(ExternalCommunicationDataClass(*data))}));
        QVERIFY(link.waitForBytesWritten(5000));
        requestMs = m_clock.elapsed();
    }

    ExternalCommunicationDataClass reply;
    qint64 replyMs = -1;
    auto tick = [&]() {
        watchChildren(fixture.agentPid());
        if (replyMs < 0 && requestMs >= 0 && takeReply(&link, &reply))
            replyMs = m_clock.elapsed();
        QTest::qWait(50);
    };
    // The mains fail at the row's moment after the request.
    while (m_clock.elapsed() < qMax<qint64>(requestMs, 0) + failAfterMs)
        tick();
    const bool endedBeforeFailure = replyMs >= 0;
    QVERIFY(!load || load->running());
    ThreadSampler watch(agentProcess(fixture.agentPid()));
    AgentThreadsSampler threads(agentProcess(fixture.agentPid()));
    watch.start();
    threads.start();
    const QDateTime mainsOff = QDateTime::currentDateTime();
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    const qint64 mainsOffMs = m_clock.elapsed();

    // Everything is waited for with the operation's bound, so that a late
    // failure event still gives its figure.
    auto done = [&]() {
        return fixture.firstEvent(3002, 2001).id == 3002 && (requestMs < 0 || replyMs >= 0);
    };
    while (!done() && m_clock.elapsed() - mainsOffMs < kOperationBoundMs)
        tick();
    watch.stop();
    threads.stop();

    const AgentFixture::Event failure = fixture.firstEvent(2001);
    const AgentFixture::Event countdownEnd = fixture.firstEvent(3002, 2001);
    const qint64 detected = failure.id == 2001 ? mainsOff.msecsTo(failure.time) : -1;
    const qint64 counted = failure.id == 2001 && countdownEnd.id == 3002
                               ? failure.time.msecsTo(countdownEnd.time)
                               : -1;
    const int result =
        replyMs >= 0 ? reply.commandClassMap().value(command).result.toInt() : INT_MIN;
    qInfo("%s: operation %s (reply %s), mains failed %lld ms after the request%s; "
          "2001 after %s, 3002 %s after 2001",
          QTest::currentDataTag(), qPrintable(ms(replyMs >= 0 ? replyMs - requestMs : -1)),
          replyMs >= 0 ? qPrintable(QString::number(result)) : "none",
          requestMs >= 0 ? mainsOffMs - requestMs : 0,
          endedBeforeFailure ? " (the operation had ended by then)" : "", qPrintable(ms(detected)),
          qPrintable(ms(counted)));
    if (m_childFirstMs >= 0)
        qInfo("  first child process %lld ms after the request", m_childFirstMs - requestMs);
    if (m_helperFirstMs >= 0)
        qInfo("  PDF helper: peak %lld KiB, ran from %lld to %lld ms after the request",
              m_helperPeakKiB, m_helperFirstMs - requestMs, m_helperLastMs - requestMs);

    QVERIFY2(detected >= 0, "the mains failure was never logged");
    // A held loop logs the failure when the hold ends, which for every
    // operation that held it was at its reply. The detection bound judges
    // the operation when it could have held the loop past the bound: it
    // went on for a bound or more after the mains failed, and the failure
    // was not logged a bound or more before its reply (by a loop that ran
    // during the operation). Otherwise, and with no operation at all, only
    // the load can make 2001 late.
    const bool heldPastTheBound =
        requestMs >= 0 && (replyMs < 0 || replyMs - mainsOffMs >= kDetectionMs);
    const bool loggedWellBeforeReply =
        replyMs >= 0 && mainsOffMs + detected + kDetectionMs <= replyMs;
    QVERIFY2(
        detected <= (heldPastTheBound && !loggedWellBeforeReply ? kDetectionMs : kLateDetectionMs),
        qPrintable("2001 came " + ms(detected) + " after the mains failed; the watch meanwhile: " +
                   watch.summary(0, detected) + "\n" + threads.picture(0, detected)));
    QVERIFY2(counted >= 0, "the countdown never ended");
    QVERIFY2(qAbs(counted - kCountdownS * 1000) <= kCountdownSlackMs,
             qPrintable("3002 came " + ms(counted) + " after 2001; the watch meanwhile: " +
                        watch.summary(detected, detected + counted) + "\n" +
                        threads.picture(detected, detected + counted)));
    if (requestMs < 0)
        return;
    QVERIFY2(replyMs >= 0, "the operation never replied");
    QCOMPARE(reply.getCommuError(), 0);
    if (mayFail) {
        // Refused clearly, with its reason, and nothing staged for the next
        // start.
        QVERIFY2(result == 0 || result == RefusalCodes::ARCHIVE_ENCRYPTED,
                 qPrintable(QString::number(result)));
        if (result != 0)
            QVERIFY(!QFileInfo::exists(QString::fromStdString(
                CommonDirUtils::instance()->getCustomIniDirPath("INI_IMPORT"))));
    } else {
        QCOMPARE(result, 0);
    }
    if (arguments == LastYear) {
        const QString log = command.mid(QString("BEGIN_SEARCH_").size());
        const qlonglong total = reply.commandClassMap()
                                    .value(command)
                                    .itemMap.value("ITEM_" + log + "_TOTAL_NUMBER")
                                    .toString()
                                    .section(',', 0, 0)
                                    .toLongLong();
        QVERIFY2(total >= (log == "DATALOG" ? m_written.dataRecords : m_written.events),
                 qPrintable(QString::number(total)));
    }
    if (dataPdf) {
        QVERIFY2(m_helperPeakKiB > 0, "the PDF helper was never seen");
        QVERIFY2(m_helperPeakKiB < kPdfHelperPeakKiB,
                 qPrintable(QString("the PDF helper peaked at %1 KiB").arg(m_helperPeakKiB)));
        checkPdf(QString::fromStdString(CommonDirUtils::instance()->getImportExportDir()));
    }
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

// The newest data-log PDF: every page full of records but the last, from
// the first record of the history on.
void TestWatchDuringLongWork::checkPdf(const QString &folder)
{
    const QStringList pdfs = QDir(folder).entryList({"DataLogCSV*.pdf"}, QDir::Files, QDir::Time);
    QVERIFY2(!pdfs.isEmpty(), qPrintable(folder));
    const QString pdf = folder + "/" + pdfs.first();
    const QString info = QString::fromUtf8(run("pdfinfo", {pdf}));
    const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    const QString first = QString::fromUtf8(run("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}));
    const QString stamp = LogHistoryFiles::stamp(m_written.firstData).left(16);
    QVERIFY2(first.contains(stamp),
             qPrintable(stamp + " not on the first page:\n" + first.left(2000)));
    const int rowsOnFirst = first.count(QRegularExpression("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"));
    QVERIFY(rowsOnFirst > 0);
    const int expected = int((m_written.dataRecords + rowsOnFirst - 1) / rowsOnFirst);
    qInfo("  PDF: %d pages, %d records on the first", pages, rowsOnFirst);
    // The agent's own records of today may add a page.
    QVERIFY2(pages >= expected && pages <= expected + 1,
             qPrintable(QString("%1 pages for %2").arg(pages).arg(expected)));
}

void TestWatchDuringLongWork::watchChildren(qint64 root)
{
    if (root <= 0)
        return;
    const QList<Process> all = processes();
    QList<qint64> family{root};
    bool grown = true;
    while (grown) {
        grown = false;
        for (const Process &process : all) {
            if (family.contains(process.parent) && !family.contains(process.pid)) {
                family << process.pid;
                grown = true;
            }
        }
    }
    const qint64 now = m_clock.elapsed();
    for (const Process &process : all) {
        if (process.pid == root || !family.contains(process.pid) ||
            process.program.endsWith("Sentrel"))
            continue;
        if (m_childFirstMs < 0)
            m_childFirstMs = now;
        if (!std::any_of(m_children.cbegin(), m_children.cend(),
                         [&](const Process &seen) { return seen.pid == process.pid; }))
            m_children << process;
        if (process.program.endsWith("SentrelPdfWriter")) {
            if (m_helperFirstMs < 0)
                m_helperFirstMs = now;
            m_helperLastMs = now;
            m_helperPeakKiB = qMax(m_helperPeakKiB, statusKiB(process.pid, "VmHWM:"));
        }
    }
}

bool TestWatchDuringLongWork::takeReply(QLocalSocket *link, ExternalCommunicationDataClass *reply)
{
    if (link->bytesAvailable() < ConsoleLinkFrame::kHeaderSize)
        return false;
    QVariant id;
    QVariantList list;
    if (!ConsoleTlsFixture::readFrame(link, &id, &list, 10000) || list.isEmpty())
        return false;
    *reply = list.first().value<ExternalCommunicationDataClass>();
    return true;
}

bool TestWatchDuringLongWork::writeEncryptedSettingsArchive(const AgentFixture &fixture)
{
    const QString folder = QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    if (!QDir().mkpath(folder))
        return false;
    int code = -1;
    run("zip",
        {"-q", "-j", "-P", "archive-password", folder + "/APP_Settings.zip",
         fixture.iniDir() + "/ShutdownOSParam.ini"},
        &code);
    return code == 0;
}

ExternalCommunicationDataClass TestWatchDuringLongWork::exchange(QLocalSocket *link,
                                                                 const QString &dataId, bool *ok)
{
    *ok = false;
    if (link->state() != QLocalSocket::ConnectedState)
        return ExternalCommunicationDataClass();
    const QList<ExternalCommunicationDataClass> replies = m_exchange.exchange(link, dataId);
    *ok = !replies.isEmpty();
    return *ok ? replies.first() : ExternalCommunicationDataClass();
}

QTEST_GUILESS_MAIN(TestWatchDuringLongWork)
#include "tst_watchduringlongwork.moc"
