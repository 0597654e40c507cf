// The real agent's per-day CSV copies of its logs while its wall clock is
// stepped (libfaketime; the monotonic clock runs on, as under NTP): a step
// back of two days, taken up by the log output's next periodic step, removes
// no copy, finished or open, and each keeps every record it held, once; a
// step back over midnight, so that the log output passes into the later day
// twice, leaves every record of both days in its day's copy once, the later
// day's included while the clock is back on the earlier day; a step back of
// two days while the data log writes a record at every interval leaves the
// later day's copy with every record of its day within one pass.
// About a minute each: the periodic step of the first comes 60 s after the
// start; the second shortens the steps and walks the clock over midnight;
// the third shortens them too (about 30 s).

#include "AgentFixture.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "LogHistoryFiles.h"
#include "RecordMetaTypes.h"
#include "WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <climits>

namespace {

const char kUpsId[] = "SIM0000001SIMUPS-1000";
const char kStepTrace[] = "OutputLogController::execOutputDataLog";
constexpr int kStepTimeoutMs = 150000;
constexpr qint64 kRecordEveryMs = 600000;

QString copyText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return bytes.size() < 2
               ? QString()
               : QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                    (bytes.size() - 2) / 2);
}

// The records of a day as their stamps, each with how often it occurs:
// in a day file a record's line starts with its stamp, in a copy its time.
using Stamps = QMap<QString, int>;

Stamps stampsIn(const QString &text)
{
    static const QRegularExpression stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}");
    Stamps stamps;
    for (const QString &line : text.split('\n')) {
        const QRegularExpressionMatch match = stamp.match(line);
        if (match.hasMatch())
            ++stamps[match.captured()];
    }
    return stamps;
}

Stamps dayFileStamps(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? stampsIn(QString::fromUtf8(file.readAll())) : Stamps();
}

// A day's copy, open or finished; both at once count both.
Stamps copyStamps(const QString &folder, const QString &name, const QDate &day)
{
    const QString prefix = folder + "/" + name + day.toString("yyyyMMdd");
    return stampsIn(copyText(prefix + ".csv") + "\n" + copyText(prefix + "_tmp.csv"));
}

// The stamps whose counts differ, as "stamp: file n, copy m".
QStringList differences(const Stamps &file, const Stamps &copy)
{
    QStringList found;
    Stamps all = file;
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        all.insert(it.key(), 0);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (file.value(it.key()) != copy.value(it.key()))
            found << QStringLiteral("%1: file %2, copy %3")
                         .arg(it.key())
                         .arg(file.value(it.key()))
                         .arg(copy.value(it.key()));
    }
    return found;
}

} // namespace

class TestLogCopiesOverClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepBackOfTwoDaysKeepsTheCopies();
    void stepBackOverMidnightCopiesEveryRecordOnce();
    void stepBackOfTwoDaysCopiesTheLaterDayWhileTheDataLogWrites();

private:
    int save(QLocalSocket *link);

    ConsoleRecordExchange m_console;
};

// A data-log save: it brings the copies up to date first.
int TestLogCopiesOverClockSteps::save(QLocalSocket *link)
{
    DataClass *record = m_console.record("DATA_ID_DATALOG_SAVE");
    if (!record || !record->commandMap.value("SAVE_DATALOG"))
        return INT_MIN;
    record->commandMap.value("SAVE_DATALOG")->argument1 = QString(kUpsId);
    record->commandMap.value("SAVE_DATALOG")->argument2 = QStringLiteral("en_US");
    ConsoleTlsFixture::sendFrame(link, QVariant(0),
                                 {QVariant::fromValue(ExternalCommunicationDataClass(*record))});
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(link, kStepTimeoutMs);
    if (reply.size() != 1)
        return INT_MIN;
    return reply.first().commandClassMap().value("SAVE_DATALOG").result.toInt();
}

void TestLogCopiesOverClockSteps::stepBackOfTwoDaysKeepsTheCopies()
{
    registerRecordMetaTypes();
    m_console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY2(fixture.useSteppableClock(), "libfaketime is not installed");
    // Two days of history: the earlier one's copy is finished once the
    // later one's records come.
    const QDate earlier = QDate::currentDate().addDays(-2);
    const QDate later = earlier.addDays(1);
    LogHistoryFiles::Written written;
    QVERIFY(LogHistoryFiles::writeDays(fixture.root(), earlier, later, kUpsId, {1003}, &written,
                                       kRecordEveryMs));
    QVERIFY2(fixture.startAgent(), fixture.agentOutput().right(3000).constData());
    const auto steps = [&] { return fixture.agentOutput().count(kStepTrace); };

    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && m_console.logOn(&link));
    QCOMPARE(save(&link), 0);
    const QString folder = LogHistoryFiles::dataDir(fixture.root()) + "/TempDataLog/CSV/DataLog";
    const QString finished = folder + earlier.toString("yyyyMMdd") + ".csv";
    const QString open = folder + later.toString("yyyyMMdd") + "_tmp.csv";
    const QString copied = copyText(finished);
    const QString copiedOpen = copyText(open);
    const QString first = LogHistoryFiles::stamp(written.firstData);
    const QString last = LogHistoryFiles::stamp(written.lastData);
    QVERIFY2(copied.count(first) == 1 && copiedOpen.count(last) == 1,
             qPrintable(first + " " + last + ": " +
                        QDir(QFileInfo(finished).path()).entryList(QDir::Files).join(' ') + "\n" +
                        copied.left(2000)));

    // Taken up by the next periodic step, which finds the current date two
    // days before the copies' end date.
    const int stepsBefore = steps();
    QVERIFY(fixture.stepClock(-2 * 86400));
    QVERIFY2(waitUntil([&] { return steps() > stepsBefore; }, kStepTimeoutMs, 100),
             fixture.agentOutput().right(3000).constData());
    QCOMPARE(save(&link), 0);
    QVERIFY2(QFile::exists(finished),
             qPrintable(QDir(QFileInfo(finished).path()).entryList(QDir::Files).join(' ')));
    QCOMPARE(copyText(finished), copied);
    QCOMPARE(copyText(open), copiedOpen);
    link.abort();
    QCOMPARE(fixture.stopAgent(), 0);
}

// Data records every 5 s and power events on both sides of midnight: the
// later day starts, the clock goes back into the earlier one, whose records
// come after those of the later day in its copy's walk, and the later day
// starts again with records stamped before those it already has.
void TestLogCopiesOverClockSteps::stepBackOverMidnightCopiesEveryRecordOnce()
{
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeSettings("OutputLog.ini", "OUTPUT_LOG",
                                  {{"DATA_LOG_STEP_MS", "1000"},
                                   {"EVENT_LOG_STEP_MS", "1000"},
                                   {"CAUGHT_UP_PAUSE_MS", "1000"}}));
    QVERIFY(fixture.writeShutdownTimes(600, 1, 1, 600));
    fixture.addUpsParams(
        {{"PARAM_DATA_LOG_RECODE_INT_NORMAL", "5"}, {"PARAM_DATA_LOG_RECODE_INT_BACK", "5"}});
    fixture.acceptSimulatorCommands();
    QVERIFY2(fixture.useSteppableClock(), "libfaketime is not installed");
    const QDate earlier = QDate::currentDate();
    const QDate later = earlier.addDays(1);
    const QDateTime midnight(later, QTime(0, 0));
    const auto toAgentClock = [&](const QDateTime &at) {
        return fixture.stepClock(fixture.agentNow().secsTo(at));
    };
    QVERIFY(toAgentClock(midnight.addSecs(-600)));
    QVERIFY2(fixture.startWithSimulator("on-line.scn"), qPrintable(fixture.timeline()));

    const QString dataFolder = LogHistoryFiles::dataDir(fixture.root());
    const QString logFolder = LogHistoryFiles::logDir(fixture.root());
    const auto dataFile = [&](const QDate &day) {
        return dayFileStamps(dataFolder + "/datalog" + day.toString("MMdd") + ".txt");
    };
    const auto eventFile = [&](const QDate &day) {
        return dayFileStamps(logFolder + "/eventlog" + day.toString("MMdd") + ".txt");
    };
    const auto dataCopy = [&](const QDate &day) {
        return copyStamps(dataFolder + "/TempDataLog/CSV", "DataLog", day);
    };
    const auto eventCopy = [&](const QDate &day) {
        return copyStamps(logFolder + "/TempEventLog/CSV", "EventLog", day);
    };
    const auto copiesHoldTheDays = [&] {
        for (const QDate &day : {earlier, later}) {
            if (dataCopy(day) != dataFile(day) || eventCopy(day) != eventFile(day))
                return false;
        }
        return true;
    };
    const auto report = [&] {
        QStringList lines;
        for (const QDate &day : {earlier, later}) {
            lines << "data " + day.toString(Qt::ISODate) + ": " +
                         differences(dataFile(day), dataCopy(day)).join("; ");
            lines << "events " + day.toString(Qt::ISODate) + ": " +
                         differences(eventFile(day), eventCopy(day)).join("; ");
        }
        return lines.join('\n') + "\n" + fixture.timeline().right(3000);
    };
    constexpr int kCopyTimeoutMs = 30000;

    // The earlier day has records of its own, then the later day starts: its
    // records and a power failure are copied.
    QVERIFY2(fixture.waitForEvent(1002, 60000), qPrintable(report()));
    QVERIFY2(waitUntil([&] { return dataFile(earlier).size() >= 2; }, 30000, 100),
             qPrintable(report()));
    QVERIFY(toAgentClock(midnight.addSecs(-6)));
    QVERIFY2(waitUntil([&] { return fixture.agentNow() >= midnight.addSecs(3); }, 30000, 100),
             qPrintable(report()));
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    QVERIFY2(fixture.waitForEvent(2001, 30000), qPrintable(report()));
    QVERIFY2(waitUntil([&] { return dataFile(later).size() >= 2; }, 30000, 100),
             qPrintable(report()));
    QVERIFY2(waitUntil([&] { return !eventCopy(later).isEmpty() && copiesHoldTheDays(); },
                       kCopyTimeoutMs, 200),
             qPrintable(report()));

    // Back into the earlier day, when a record of the later day is in its
    // day file and not yet in its copy if the moment is seen (the copy may
    // take it before the agent reads the step; the rows below hold either
    // way): mains returns there.
    const int earlierRecords = dataFile(earlier).size();
    const int laterRecords = dataFile(later).size();
    waitUntil([&] { return dataFile(later).size() > dataCopy(later).size(); }, 15000, 10);
    QVERIFY(toAgentClock(midnight.addSecs(-30)));
    QVERIFY2(waitUntil([&] { return dataFile(earlier).size() >= earlierRecords + 1; }, 30000, 100),
             qPrintable(report()));
    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    const int earlierEvents = eventFile(earlier).size();
    QVERIFY2(waitUntil([&] { return eventFile(earlier).size() > earlierEvents; }, 30000, 100),
             qPrintable(report()));
    // While the clock is still on the earlier day, both days' copies hold
    // every record of their day files once: the later day's takes what it
    // lacked without waiting for its day.
    bool held = false;
    waitUntil(
        [&] {
            if (fixture.agentNow() >= midnight.addSecs(-1))
                return true;
            held = copiesHoldTheDays();
            return held;
        },
        40000, 200);
    QVERIFY2(held, qPrintable(report()));

    // Over midnight again: the later day's new records lie before its last.
    QVERIFY2(waitUntil([&] { return dataFile(later).size() >= laterRecords + 2; }, 60000, 100),
             qPrintable(report()));
    QVERIFY(fixture.simulatorCommand("at 0 mains off"));
    const int laterEvents = eventFile(later).size();
    QVERIFY2(waitUntil([&] { return eventFile(later).size() > laterEvents; }, 30000, 100),
             qPrintable(report()));
    QVERIFY2(waitUntil(copiesHoldTheDays, kCopyTimeoutMs, 200), qPrintable(report()));
    QVERIFY(fixture.simulatorCommand("at 0 mains on"));
    QCOMPARE(fixture.stopAgent(), 0);
}

// The data log writes a record every second and the copies step every 3 s
// (with a pause of 10 s), so that each pass finds new records on the current
// day, the first one after the clock went back two days included: the clock
// goes back just after a step. A record of the later day is in its day file
// and not yet in its copy then.
void TestLogCopiesOverClockSteps::stepBackOfTwoDaysCopiesTheLaterDayWhileTheDataLogWrites()
{
    constexpr int kStepMs = 3000;
    constexpr int kPauseMs = 10000;
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeSettings("OutputLog.ini", "OUTPUT_LOG",
                                  {{"DATA_LOG_STEP_MS", QString::number(kStepMs)},
                                   {"EVENT_LOG_STEP_MS", QString::number(kStepMs)},
                                   {"CAUGHT_UP_PAUSE_MS", QString::number(kPauseMs)}}));
    fixture.addUpsParams(
        {{"PARAM_DATA_LOG_RECODE_INT_NORMAL", "1"}, {"PARAM_DATA_LOG_RECODE_INT_BACK", "1"}});
    QVERIFY2(fixture.useSteppableClock(), "libfaketime is not installed");
    QVERIFY2(fixture.startWithSimulator("on-line.scn"), qPrintable(fixture.timeline()));
    const QDate later = fixture.agentNow().date();
    const QDate earlier = later.addDays(-2);
    const QString dataFolder = LogHistoryFiles::dataDir(fixture.root());
    const auto dataFile = [&](const QDate &day) {
        return dayFileStamps(dataFolder + "/datalog" + day.toString("MMdd") + ".txt");
    };
    const auto dataCopy = [&](const QDate &day) {
        return copyStamps(dataFolder + "/TempDataLog/CSV", "DataLog", day);
    };
    const auto report = [&] {
        return "later day: " + differences(dataFile(later), dataCopy(later)).join("; ") + "\n" +
               fixture.timeline().right(3000);
    };
    const auto steps = [&] { return fixture.agentOutput().count(kStepTrace); };

    // The copy has taken records of the later day; then, just after a step,
    // the day file has one more and the clock goes back.
    QVERIFY2(waitUntil(
                 [&] {
                     const Stamps copy = dataCopy(later);
                     return copy.size() >= 2 && dataFile(later).size() > copy.size();
                 },
                 60000, 100),
             qPrintable(report()));
    const int stepsBefore = steps();
    QVERIFY2(waitUntil([&] { return steps() > stepsBefore; }, 3 * kStepMs, 10),
             qPrintable(report()));
    QVERIFY(fixture.stepClock(-2 * 86400));
    QVERIFY2(waitUntil([&] { return dataFile(earlier).size() >= 2; }, 30000, 100),
             qPrintable(report()));
    // Within one pass: the pause and the steps of its searches (the current
    // day's, then the later day's) at most.
    const int stepsAtStep = steps();
    const int onePass = kPauseMs / kStepMs + 10;
    bool held = false;
    waitUntil(
        [&] {
            held = dataCopy(later) == dataFile(later);
            return held || steps() > stepsAtStep + onePass;
        },
        (onePass + 2) * kStepMs * 3, 100);
    QVERIFY2(held, qPrintable(QString("%1 steps since: ").arg(steps() - stepsAtStep) + report()));
    QVERIFY2(fixture.agentNow().date() == earlier, qPrintable(report()));
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLogCopiesOverClockSteps)
#include "tst_logcopiesoverclocksteps.moc"
