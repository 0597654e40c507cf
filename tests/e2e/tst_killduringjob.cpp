// An agent that dies during a console's long job leaves nothing half-made.
// One agent with fifteen weeks of history runs each job (the PDFs, the log
// saves, the system information save, the settings export) and is ended while
// the job's helper runs: by SIGKILL alone, by SIGKILL together with its
// helper, as systemd stops a failed unit's processes, and by SIGTERM. After a
// kill the helper is gone without anyone ending it, and after the restart no
// file of the job is under its final name and no build folder, staged copy or
// work file is left; after SIGTERM the agent exits 0 and leaves none itself.
// At the end, every job but the data-log PDF runs to its end on the restarted
// agent: that PDF takes over a minute, and goes through the same writer and
// renaming as the event-log PDF (tst_watchduringlongwork prints it whole).
//
// The PDFs are caught while the real writer prints. zip packs a folder in
// milliseconds, so the saves run the real zip through a wrapper that holds
// its exit status back on a pipe nobody writes: the archive is complete in
// its build folder, but the agent has not yet renamed it into place.

#include "AgentFixture.h"
#include "CommonDirUtils.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "ExternalCommunicationDataClass.h"
#include "LogHistoryFiles.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUpsId[] = "SIM0000001SIMUPS-1000";
constexpr int kHistoryDays = 104;
// Long enough for a data-log PDF of the whole history on a loaded machine.
constexpr int kJobBoundMs = 600000;
// A helper is started once the job's staging is done.
constexpr int kHelperBoundMs = 240000;
// The kernel ends a dead agent's helper at once; a loaded machine may take a while.
constexpr int kGoneBoundMs = 15000;

enum Arguments
{
    NoArguments,
    Ups,
    Locale,
    UpsLocale
};

enum Ending
{
    KillAgent,
    KillAgentAndHelper,
    Terminate
};

struct Job
{
    const char *name;
    const char *dataId;
    const char *command;
    Arguments arguments;
    bool pdf;                 // else a zip save
    const char *finalPattern; // the finished file in the exchange folder
};

const Job kJobs[] = {
    {"event-log PDF", "DATA_ID_EVENTLOG_MAKE_PDF", "MAKE_PDF_EVENTLOG", NoArguments, true,
     "EventLogCSV*.pdf"},
    {"data-log PDF", "DATA_ID_DATALOG_MAKE_PDF", "MAKE_PDF_DATALOG", Ups, true, "DataLogCSV*.pdf"},
    {"event-log save", "DATA_ID_EVENTLOG_SAVE", "SAVE_EVENTLOG", Locale, false, "EventLogCSV*.zip"},
    {"data-log save", "DATA_ID_DATALOG_SAVE", "SAVE_DATALOG", UpsLocale, false, "DataLogCSV*.zip"},
    {"system information save", "DATA_ID_SAVE_SYSTEM_INFO", "SAVE_SYSTEM_INFO", UpsLocale, false,
     "SystemInformation.zip"},
    {"settings export", "DATA_ID_EXPORT_SYSTEM_INFO", "EXPORT_SYSTEM_INFO", NoArguments, false,
     "APP_Settings.zip"},
};

// A process as /proc shows it; a zombie counts as gone.
struct Process
{
    qint64 pid = 0;
    QByteArray startTime;
};

bool alive(const Process &process)
{
    QFile stat(QString("/proc/%1/stat").arg(process.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 && fields.at(0) != "Z" && fields.at(0) != "X" &&
           (process.startTime.isEmpty() || fields.at(19) == process.startTime);
}

Process identified(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return Process{pid, QByteArray()};
    const QByteArray text = stat.readAll();
    return Process{pid, text.mid(text.lastIndexOf(')') + 2).split(' ').value(19)};
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// The agent's direct child running the program, 0 while there is none.
qint64 childRunning(qint64 parent, const QString &program)
{
    const QStringList tasks =
        QDir(QString("/proc/%1/task").arg(parent)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QString("/proc/%1/task/%2/children").arg(parent).arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile cmdline("/proc/" + pid.trimmed() + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) &&
                QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0)).endsWith(program))
                return pid.trimmed().toLongLong();
        }
    }
    return 0;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Every file and folder below the folder, with its path from there.
QStringList everythingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    return found;
}

QByteArray run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

// A PDF that pdfinfo reads, an archive that unzip tests whole.
bool whole(const Job &job, const QString &path)
{
    int code = -1;
    if (job.pdf)
        run("pdfinfo", {path}, &code);
    else
        run("unzip", {"-tq", path}, &code);
    return code == 0;
}

// How often the diagnostic lines say each archive was given up.
QMap<QString, int> archivesGivenUp(const QString &log)
{
    static const QRegularExpression given(QStringLiteral("Archive (\\S+) not written"));
    QMap<QString, int> found;
    for (auto it = given.globalMatch(log); it.hasNext();)
        ++found[it.next().captured(1)];
    return found;
}

} // namespace

class TestKillDuringJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void endedDuringJob_data();
    void endedDuringJob();
    void nextJobsSucceed_data();
    void nextJobsSucceed();

private:
    void holdZip(bool held);
    // Starts the agent again; when it does not start, why is kept for the
    // rows that follow.
    bool restart();
    bool logOn();
    bool request(const Job &job);
    // The job's reply, INT_MIN when none came in time.
    int waitReply(const Job &job);
    // What a dead or stopped agent left of a job.
    QStringList leftovers(const QStringList &exchangeBefore) const;

    std::unique_ptr<AgentFixture> m_fixture;
    ConsoleRecordExchange m_exchange;
    std::unique_ptr<QLocalSocket> m_link;
    QString m_exchangeDir;
    QString m_productDir;
    QList<Process> m_helpers; // every helper seen, ended at the end
    // Why the agent is gone for good, once it is: the later rows stop at once.
    QString m_agentLost;
};

void TestKillDuringJob::initTestCase()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    registerRecordMetaTypes();
    m_exchange.init();
    m_fixture = std::make_unique<AgentFixture>();
    AgentFixture &fixture = *m_fixture;
    QVERIFY(fixture.isValid());
    LogHistoryFiles::Written written;
    const QDate today = QDate::currentDate();
    QVERIFY(LogHistoryFiles::writeDays(fixture.root(), today.addDays(-kHistoryDays),
                                       today.addDays(-1), kUpsId, {1002, 1001, 2002, 3001},
                                       &written));
    QVERIFY(fixture.writeShutdownTimes(600, 1, 1, 600));
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY(QDir().mkpath(fixture.rooted("/etc")));
    QFile osRelease(fixture.rooted("/etc/os-release"));
    QVERIFY(osRelease.open(QIODevice::WriteOnly));
    osRelease.write("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
    osRelease.close();
    const QString programs = fixture.rooted("/usr/local/bin/KAVEX/VYX/1.0");
    QVERIFY(QDir().mkpath(programs));
    QVERIFY(QFile::link(QStringLiteral(PDF_WRITER), programs + "/SentrelPdfWriter"));

    // zip runs, and then its status waits on a pipe that is never written.
    QVERIFY(::mkfifo(QFile::encodeName(fixture.rooted("/zip-gate")).constData(), 0600) == 0);
    QFile wrapper(fixture.rooted("/heldzip"));
    QVERIFY(wrapper.open(QIODevice::WriteOnly));
    wrapper.write("#!/bin/sh\n/usr/bin/zip \"$@\"\nstatus=$?\n"
                  "echo $$ > \"" +
                  QFile::encodeName(fixture.rooted("/zip-held.new")) + "\"\nmv \"" +
                  QFile::encodeName(fixture.rooted("/zip-held.new")) + "\" \"" +
                  QFile::encodeName(fixture.rooted("/zip-held")) + "\"\nread gate < \"" +
                  QFile::encodeName(fixture.rooted("/zip-gate")) + "\"\nexit $status\n");
    wrapper.close();
    QVERIFY(wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString scenario = fixture.scenarioCopy("on-line.scn", "");
    QVERIFY(!scenario.isEmpty());
    QVERIFY(fixture.startWithSimulator(scenario));
    QVERIFY2(fixture.waitForEvent(1002, 30000), fixture.agentOutput().right(3000).constData());
    m_exchangeDir = QString::fromStdString(CommonDirUtils::instance()->getImportExportDir());
    m_productDir = LogHistoryFiles::dataDir(fixture.root()).section('/', 0, -2);
    QVERIFY(logOn());
}

void TestKillDuringJob::cleanupTestCase()
{
    for (const Process &helper : qAsConst(m_helpers)) {
        if (alive(helper))
            ::kill(pid_t(helper.pid), SIGKILL);
    }
    m_link.reset();
    if (m_fixture && m_fixture->agentRunning())
        m_fixture->stopAgent();
    m_fixture.reset();
}

void TestKillDuringJob::init()
{
    if (m_agentLost.isEmpty() && m_fixture && !m_fixture->agentRunning() &&
        QByteArray(QTest::currentTestFunction()) == "nextJobsSucceed")
        m_agentLost = QStringLiteral("the agent is not running: ") +
                      QString::fromUtf8(m_fixture->agentOutput().right(600));
    if (!m_agentLost.isEmpty())
        QSKIP(qPrintable(m_agentLost));
}

bool TestKillDuringJob::restart()
{
    if (m_fixture->startAgent())
        return true;
    m_agentLost = QStringLiteral("the agent did not start again after row \"%1\": %2")
                      .arg(QTest::currentDataTag(), m_fixture->startFailure());
    return false;
}

void TestKillDuringJob::holdZip(bool held)
{
    AgentFixture::Values values;
    if (held)
        values << qMakePair(QStringLiteral("ZIP_PROGRAM"), m_fixture->rooted("/heldzip"));
    QVERIFY(m_fixture->writeSettings("OutputLogController.ini", "OUTLOG_PARAM", values));
    QFile::remove(m_fixture->rooted("/zip-held"));
}

bool TestKillDuringJob::logOn()
{
    m_link = std::make_unique<QLocalSocket>();
    if (!ConsoleRecordExchange::connectLink(m_link.get()) || !m_exchange.logOn(m_link.get()))
        return false;
    // The UPS list names the simulated UPS once the agent has identified it:
    // the system information save needs it.
    return waitUntil(
        [this] {
            const QList<ExternalCommunicationDataClass> replies =
                m_exchange.exchange(m_link.get(), "DATA_ID_UPS_LIST");
            return !replies.isEmpty() && !replies.first()
                                              .commandClassMap()
                                              .value("GET_UPS_LIST")
                                              .listMap.value("ITEM_UPS_LIST")
                                              .isEmpty();
        },
        30000, 200);
}

bool TestKillDuringJob::request(const Job &job)
{
    DataClass *data = m_exchange.record(job.dataId);
    if (!data || !data->commandMap.value(job.command))
        return false;
    CommandClass *request = data->commandMap.value(job.command);
    request->argument1 = QVariant();
    request->argument2 = QVariant();
    switch (job.arguments) {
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
    case NoArguments:
        break;
    }
    request->result = -1;
    // Written, not waited for: the reply comes when the job ends.
    m_link->write(ConsoleLinkFrame::encode(
        QVariant(0), {QVariant::fromValue(ExternalCommunicationDataClass(*data))}));
    return m_link->waitForBytesWritten(5000);
}

int TestKillDuringJob::waitReply(const Job &job)
{
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(kJobBoundMs)) {
        if (m_link->bytesAvailable() >= ConsoleLinkFrame::kHeaderSize ||
            m_link->waitForReadyRead(1000)) {
            if (m_link->bytesAvailable() < ConsoleLinkFrame::kHeaderSize)
                continue;
            QVariant id;
            QVariantList list;
            if (!ConsoleTlsFixture::readFrame(m_link.get(), &id, &list, 10000) || list.isEmpty())
                return INT_MIN;
            const ExternalCommunicationDataClass reply =
                list.first().value<ExternalCommunicationDataClass>();
            if (reply.commandClassMap().contains(job.command))
                return reply.commandClassMap().value(job.command).result.toInt();
        }
        if (m_link->state() != QLocalSocket::ConnectedState)
            return INT_MIN;
    }
    return INT_MIN;
}

QStringList TestKillDuringJob::leftovers(const QStringList &exchangeBefore) const
{
    QStringList found;
    for (const QString &entry : entries(m_exchangeDir)) {
        if (!exchangeBefore.contains(entry))
            found << m_exchangeDir + "/" + entry;
    }
    // The staging folders of the log saves and PDFs and of the system
    // information save, the settings import's unpacking folder.
    const QStringList staging = {
        LogHistoryFiles::logDir(m_fixture->root()) + "/TempEventLog/ZIP_CSV",
        LogHistoryFiles::dataDir(m_fixture->root()) + "/TempDataLog/ZIP_CSV",
        m_productDir + "/ZIP_SYS",
    };
    for (const QString &folder : staging) {
        for (const QString &entry : everythingBelow(folder))
            found << folder + "/" + entry;
    }
    for (const QString &entry : entries(m_productDir)) {
        if (entry.startsWith(".import-"))
            found << m_productDir + "/" + entry;
    }
    return found;
}

void TestKillDuringJob::endedDuringJob_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("ending");
    const struct
    {
        Ending ending;
        const char *name;
    } endings[] = {{KillAgent, "agent killed"},
                   {KillAgentAndHelper, "agent and helper killed"},
                   {Terminate, "agent terminated"}};
    for (int j = 0; j < int(sizeof kJobs / sizeof kJobs[0]); ++j) {
        for (const auto &ending : endings)
            QTest::addRow("%s, %s", kJobs[j].name, ending.name) << j << int(ending.ending);
    }
}

void TestKillDuringJob::endedDuringJob()
{
    QFETCH(int, job);
    QFETCH(int, ending);
    const Job &row = kJobs[job];
    AgentFixture &fixture = *m_fixture;
    // A row that failed half-way leaves the next one an agent.
    if (!fixture.agentRunning()) {
        QVERIFY2(restart(), qPrintable(m_agentLost));
        QVERIFY(logOn());
    }
    holdZip(!row.pdf);
    const QStringList exchangeBefore = entries(m_exchangeDir);

    QElapsedTimer took;
    took.start();
    QVERIFY(request(row));
    // The job's helper, once it runs (the zip wrapper once zip has packed).
    qint64 helper = 0;
    QElapsedTimer waited;
    waited.start();
    const bool seen = waitUntil(
        [&] {
            if (row.pdf) {
                helper = childRunning(fixture.agentPid(), "SentrelPdfWriter");
            } else {
                QFile held(fixture.rooted("/zip-held"));
                if (held.open(QIODevice::ReadOnly))
                    helper = held.readAll().trimmed().toLongLong();
            }
            return helper > 0 || !fixture.agentRunning();
        },
        kHelperBoundMs, 20);
    QVERIFY2(seen && helper > 0, fixture.agentOutput().right(3000).constData());
    const qint64 seenMs = waited.elapsed();
    const Process helperProcess = identified(helper);
    QVERIFY(alive(helperProcess));
    m_helpers << helperProcess;
    const qint64 agentPid = fixture.agentPid();
    QCOMPARE(parentOf(helper), agentPid);

    // What a stopping agent's job gave up.
    QStringList givenUp;
    if (ending == Terminate) {
        const QMap<QString, int> givenUpBefore = archivesGivenUp(fixture.diagnosticLog());
        QElapsedTimer stopping;
        stopping.start();
        const int status = fixture.terminateAgent();
        QVERIFY2(status == 0,
                 qPrintable(status < 0 ? fixture.stopFailure()
                                       : QStringLiteral("exit status %1").arg(status)));
        qInfo("%s: exit 0 %lld ms after SIGTERM", QTest::currentDataTag(), stopping.elapsed());
        // The stop waits for the cancelled job, which goes no further than
        // the helper it was waiting for: the next steps' copies and packing
        // would hold the stop up for as long as the disk takes.
        const QMap<QString, int> givenUpAfter = archivesGivenUp(fixture.diagnosticLog());
        for (auto it = givenUpAfter.cbegin(); it != givenUpAfter.cend(); ++it) {
            if (it.value() > givenUpBefore.value(it.key()))
                givenUp << it.key();
        }
        // The agent itself ended its helper and removed its work. The stop
        // waits a moment for the consoles and scripts before the jobs are
        // cancelled: a job that ended in that time left its whole file.
        QVERIFY(!alive(helperProcess));
        QStringList left = leftovers(exchangeBefore);
        for (const QString &finished :
             QDir(m_exchangeDir).entryList({row.finalPattern}, QDir::Files)) {
            const QString path = m_exchangeDir + "/" + finished;
            if (left.removeOne(path)) {
                QVERIFY2(whole(row, path), qPrintable(path + " is not whole"));
                QVERIFY(QFile::remove(path));
            }
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    } else {
        ::kill(pid_t(agentPid), SIGKILL);
        if (ending == KillAgentAndHelper)
            ::kill(pid_t(helper), SIGKILL);
        fixture.killAgent();
        // Nobody but the kernel ends the helper of a dead agent.
        QTRY_VERIFY_WITH_TIMEOUT(!alive(helperProcess), kGoneBoundMs);
    }
    QVERIFY2(restart(), qPrintable(m_agentLost));
    QVERIFY(!alive(helperProcess));
    const QStringList left = leftovers(exchangeBefore);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    QVERIFY(logOn());
    QVERIFY2(givenUp.size() <= 1,
             qPrintable("after SIGTERM the job gave up packing " + givenUp.join(", ") +
                        ": a cancelled job stops at its first"));
    qInfo("%s: helper seen %lld ms after the request, whole row %lld ms", QTest::currentDataTag(),
          seenMs, took.elapsed());
}

void TestKillDuringJob::nextJobsSucceed_data()
{
    QTest::addColumn<int>("job");
    for (int j = 0; j < int(sizeof kJobs / sizeof kJobs[0]); ++j) {
        if (QByteArray(kJobs[j].command) != "MAKE_PDF_DATALOG")
            QTest::addRow("%s", kJobs[j].name) << j;
    }
}

void TestKillDuringJob::nextJobsSucceed()
{
    QFETCH(int, job);
    const Job &row = kJobs[job];
    holdZip(false);
    QElapsedTimer took;
    took.start();
    QVERIFY(request(row));
    QCOMPARE(waitReply(row), 0);
    const QStringList made = QDir(m_exchangeDir).entryList({row.finalPattern}, QDir::Files);
    QCOMPARE(made.size(), 1);
    const QString file = m_exchangeDir + "/" + made.first();
    QVERIFY2(whole(row, file), qPrintable(file + " is not whole"));
    QVERIFY(QFile::remove(file));
    qInfo("%s: %lld ms", QTest::currentDataTag(), took.elapsed());
}

QTEST_GUILESS_MAIN(TestKillDuringJob)
#include "tst_killduringjob.moc"
