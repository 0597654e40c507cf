// The real agent's per-day CSV copies of its data log while its wall clock is
// stepped (libfaketime; the monotonic clock runs on, as under NTP): a step
// back of two days, taken up by the log output's next periodic step, removes
// no copy, finished or open, and each keeps every record it held, once.
// About a minute: the periodic step comes 60 s after the start.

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

} // namespace

class TestLogCopiesOverClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepBackOfTwoDaysKeepsTheCopies();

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

QTEST_GUILESS_MAIN(TestLogCopiesOverClockSteps)
#include "tst_logcopiesoverclocksteps.moc"
