// The real agent's per-day CSV copy of its data log while its wall clock is
// stepped (libfaketime; the monotonic clock runs on, as under NTP): the
// agent crosses midnight, is set back before it and crosses it again. Every
// record of both days, those stamped on the earlier day after the step among
// them, is in its day's copy once. About two minutes: the log output's
// periodic step comes every 60 s, and the save that brings the copies up to
// date waits for none.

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
#include <QLocalSocket>
#include <QTest>

#include <algorithm>

namespace {

const char kUpsId[] = "SIM0000001SIMUPS-1000";
const char kStepTrace[] = "OutputLogController::execOutputDataLog";
// The agent starts this long before a midnight of its clock.
constexpr int kBeforeMidnightS = 45;
// The step back, taken once the agent's first periodic step has run past
// that midnight.
constexpr int kStepBackS = 50;
constexpr int kStepTimeoutMs = 150000;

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

// The stamps of the data log's records of a day, in the order written.
QStringList storedStamps(const QString &root, const QDate &day)
{
    QFile file(LogHistoryFiles::dataDir(root) + "/datalog" + day.toString("MMdd") + ".txt");
    QStringList stamps;
    if (!file.open(QIODevice::ReadOnly))
        return stamps;
    const QString prefix = day.toString("yyyy-MM-dd");
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix.toUtf8()))
            stamps << QString::fromUtf8(line.left(23));
    }
    return stamps;
}

} // namespace

class TestLogCopiesOverClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void stepBackOverMidnightCrossedTwice();
};

void TestLogCopiesOverClockSteps::stepBackOverMidnightCrossedTwice()
{
    registerRecordMetaTypes();
    ConsoleRecordExchange console;
    console.init();
    AgentFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.writeConsoleSettings(AgentFixture::freeTcpPort()));
    QVERIFY2(fixture.useSteppableClock(), "libfaketime is not installed");
    const QDateTime now = QDateTime::currentDateTime();
    qint64 offset = now.secsTo(QDateTime(now.date().addDays(1), QTime(0, 0))) - kBeforeMidnightS;
    if (offset < 5)
        offset += 86400;
    QVERIFY(fixture.stepClock(offset));
    const QDateTime midnight = fixture.agentNow().addSecs(kBeforeMidnightS);
    const QDate before = midnight.date().addDays(-1);
    const QDate after = midnight.date();

    const QString slave = fixture.startSimulator(QStringLiteral("on-line.scn"));
    QVERIFY(!slave.isEmpty());
    QVERIFY(fixture.useSimulatorPort(slave));
    // A measurement every 5 s.
    QFile upsParam(fixture.iniDir() + QStringLiteral("/UPSParam.ini"));
    QVERIFY(upsParam.open(QIODevice::Append));
    upsParam.write("PARAM_DATA_LOG_RECODE_INT_NORMAL=5\nPARAM_DATA_LOG_RECODE_INT_BACK=5\n");
    upsParam.close();
    QVERIFY(fixture.installShutdownStub());
    QVERIFY2(fixture.startAgent(), fixture.agentOutput().right(3000).constData());
    const auto steps = [&] { return fixture.agentOutput().count(kStepTrace); };

    // The first periodic step comes after midnight: it completes the
    // earlier day's copy and moves on to the later day.
    QVERIFY2(waitUntil([&] { return steps() >= 1; }, kStepTimeoutMs, 100),
             fixture.agentOutput().right(3000).constData());
    QVERIFY2(fixture.agentNow() > midnight, qPrintable(fixture.agentNow().toString()));
    const int stepsBefore = steps();
    QVERIFY(fixture.stepClock(-kStepBackS));
    // Records on the earlier day again, then midnight a second time and a
    // periodic step after it.
    QVERIFY2(waitUntil(
                 [&] { return fixture.agentNow() > midnight.addSecs(10) && steps() > stepsBefore; },
                 kStepTimeoutMs, 100),
             fixture.agentOutput().right(3000).constData());

    // A save brings the copies up to date, whatever the pause.
    QLocalSocket link;
    QVERIFY(ConsoleRecordExchange::connectLink(&link) && console.logOn(&link));
    const QDateTime sent = fixture.agentNow();
    DataClass *save = console.record("DATA_ID_DATALOG_SAVE");
    QVERIFY(save && save->commandMap.value("SAVE_DATALOG"));
    save->commandMap.value("SAVE_DATALOG")->argument1 = QString(kUpsId);
    save->commandMap.value("SAVE_DATALOG")->argument2 = QStringLiteral("en_US");
    ConsoleTlsFixture::sendFrame(&link, QVariant(0),
                                 {QVariant::fromValue(ExternalCommunicationDataClass(*save))});
    const QList<ExternalCommunicationDataClass> reply =
        ConsoleRecordExchange::receive(&link, kStepTimeoutMs);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(reply.first().commandClassMap().value("SAVE_DATALOG").result.toInt(), 0);

    const QString folder = LogHistoryFiles::dataDir(fixture.root()) + "/TempDataLog/CSV/DataLog";
    const QString copyBefore = copyText(folder + before.toString("yyyyMMdd") + ".csv");
    const QString copyAfter = copyText(folder + after.toString("yyyyMMdd") + "_tmp.csv");
    const QString report = "copy of " + before.toString() + ":\n" + copyBefore + "\ncopy of " +
                           after.toString() + ":\n" + copyAfter;
    // Some records were stamped on the earlier day after the step.
    const QString stepped =
        midnight.addSecs(-(kStepBackS - 15)).toString("yyyy-MM-dd hh:mm:ss.zzz");
    const QStringList earlier = storedStamps(fixture.root(), before);
    QVERIFY2(std::any_of(earlier.begin(), earlier.end(),
                         [&](const QString &stamp) { return stamp >= stepped; }),
             qPrintable(earlier.join('\n') + "\nlater day:\n" +
                        storedStamps(fixture.root(), after).join('\n') + "\ndata folder: " +
                        QDir(LogHistoryFiles::dataDir(fixture.root())).entryList().join(' ') +
                        "\nmidnight " + midnight.toString("yyyy-MM-dd hh:mm:ss") + "\n" +
                        QString::fromUtf8(fixture.agentOutput().right(2000))));
    const QString late = sent.addSecs(-2).toString("yyyy-MM-dd hh:mm:ss.zzz");
    for (const QString &stamp : earlier)
        QVERIFY2(copyBefore.count(stamp) == 1 && copyAfter.count(stamp) == 0,
                 qPrintable(stamp + "\n" + report));
    for (const QString &stamp : storedStamps(fixture.root(), after)) {
        if (stamp < late)
            QVERIFY2(copyAfter.count(stamp) == 1 && copyBefore.count(stamp) == 0,
                     qPrintable(stamp + "\n" + report));
    }
    QCOMPARE(fixture.stopAgent(), 0);
}

QTEST_GUILESS_MAIN(TestLogCopiesOverClockSteps)
#include "tst_logcopiesoverclocksteps.moc"
