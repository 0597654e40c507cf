/*
 * Checks how a ComponentLog replays a recording: it sends the recorded calls at their recorded
 * spacing and answers at the recorded component's address with the recorded replies. Each test
 * gets a temporary VYX_ROOT and puts settings and recording there before it makes the log, which
 * needs them at its start. Recording components on the bus show what was delivered and when, while
 * a RetarderController with a short tick paces the replay. The last test turns to old day files,
 * which the log removes at its start and on Truncate.
 */
#include "BusTestComponents.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "ComponentLog.h"
#include "MessageGrammar.h"
#include "RetarderController.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kTick = 50;        // retarder tick for these tests
constexpr int kFirstDelay = 200; // replay start after ComponentLog is made
constexpr int kGap = 600;        // recorded spacing of the calls

QString stamp(long long ms)
{
    char buffer[64];
    char *out = buffer;
    PutTime(ms, &out);
    return QString::fromLatin1(buffer);
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString logDir()
{
    return QString::fromStdString(CommonDirUtils::instance()->getLogDir());
}

void setReplaySetting(const QString &value)
{
    if (value.isNull())
        return; // no settings file at all
    const QString ini = QString::fromStdString(CommonDirUtils::instance()->getIniDir());
    writeFile(ini + "/SentrelAppParam.ini", "[DEBUG_PARAM]\nLOG_PLAY_ENABLE=" + value + "\n");
}

// A recording of UPSController: three calls kGap apart, two replies, and
// lines the replay must ignore.
QString recording()
{
    const long long base = 1462881600000; // any moment: only the spacing counts
    QStringList lines;
    // Replayed are the UPSController calls at 0, 600 and 1200 ms. The TrayIconController call has
    // another sender, and the call at 1800 ms stands behind the "*" that ends the recording. R2 is
    // stamped earlier than the line before it, so stamps need not rise through the file.
    lines << stamp(base) + ",CALL(UPSController,EventLogComponent)(17)EVENTLOG(2001, \"a\")"
          << stamp(base + 10) + ",RETURN(UPSController,LoginController)(18)R1"
          << "not a recorded line"
          << "" << stamp(base + 20) + ",CALL(TrayIconController,EventLogComponent)(19)OTHER()"
          << stamp(base + kGap) + ",CALL(UPSController,EventLogComponent)(20)SECOND()"
          << stamp(base + 30) + ",RETURN(UPSController,LoginController)(21)R2"
          << stamp(base + 2 * kGap) + ",CALL(UPSController,EventLogComponent)(22)THIRD()"
          << "*"
          << stamp(base + 3 * kGap) + ",CALL(UPSController,EventLogComponent)(23)AFTER_END()";
    return lines.join("\n") + "\n";
}

// A failed call becomes the text Error, which no test expects, so one comparison covers both
// result and reply.
QString askUps(Communication &bus, const std::string &message)
{
    CommunicationData reply;
    if (bus.call(busAddress("LoginController"), busAddress("UPSController"),
                 CommunicationData(message), &reply) < 0)
        return "Error";
    return QString::fromStdString(reply.getMessage());
}

} // namespace

class TestComponentLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replaysAtRecordedGaps();
    void noReplay_data();
    void noReplay();
    void prunesAndRecordsNothing();

private:
    std::unique_ptr<QTemporaryDir> root;
};

void TestComponentLog::init()
{
    root = std::make_unique<QTemporaryDir>("/tmp/vyxXXXXXX");
    QVERIFY(root->isValid());
    // Must be set before a directory is asked for, so that settings, recording and day files land
    // in this test's own folder.
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void TestComponentLog::cleanup()
{
    qunsetenv("VYX_ROOT");
    root.reset();
}

void TestComponentLog::replaysAtRecordedGaps()
{
    setReplaySetting("1");
    writeFile(logDir() + "/play.txt", recording());

    Communication bus;
    RetarderController retarder(&bus, nullptr, kTick);
    RecordingComponent eventLog(&bus, "EventLogComponent");
    // Answers REAL_UPS when it is reached itself, so R1 or R2 shows that the log has taken over
    // its address.
    RecordingComponent ups(&bus, "UPSController", "REAL_UPS");
    {
        ComponentLog log(&bus, kFirstDelay);

        // The recorded sender's address now answers with its recorded replies.
        QCOMPARE(askUps(bus, "GET_UPS_INFO()"), QString("R1"));
        QCOMPARE(askUps(bus, "GET_UPS_INFO()"), QString("R2"));
        // After the two recorded replies the message comes back as its own answer, and the real
        // component still sees nothing.
        QCOMPARE(askUps(bus, "ECHO()"), QString("ECHO()"));
        QVERIFY(ups.received.isEmpty());

        // The third call is due about 200 + 2 * 600 = 1400 ms after the log is made, so 5000 ms
        // leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(eventLog.received.size(), 3, 5000);
        QCOMPARE(eventLog.received, (QStringList{"EVENTLOG(2001, \"a\")", "SECOND()", "THIRD()"}));
        for (int i = 1; i < 3; ++i) {
            // With these constants a gap from 550 to 6000 ms passes.
            const qint64 gap = eventLog.arrivals[i] - eventLog.arrivals[i - 1];
            // Each turn waits for a retarder tick, so it may come a tick
            // early; a busy machine may deliver it late, which is no fault.
            QVERIFY2(gap >= kGap - kTick && gap <= 10 * kGap, qPrintable(QString::number(gap)));
        }
        // AFTER_END() would be due 600 ms after THIRD(); waiting 700 ms gives it the time to show
        // up.
        QTest::qWait(kGap + 2 * kTick);
        QCOMPARE(eventLog.received.size(), 3); // nothing after the "*" line
    }
    // The address goes back to its component when the log goes.
    QCOMPARE(askUps(bus, "GET_UPS_INFO()"), QString("REAL_UPS"));
}

void TestComponentLog::noReplay_data()
{
    QTest::addColumn<QString>("setting"); // null: no settings file
    QTest::addColumn<QString>("play");    // null: no play.txt

    QTest::newRow("no settings file") << QString() << recording();
    QTest::newRow("replay switched off") << "0" << recording();
    QTest::newRow("enabled, no play.txt") << "1" << QString();
    QTest::newRow("enabled, first line ends the file") << "1"
                                                       << "*\n" + recording();
    // The CALL line here lacks the time stamp that stands in front of the calls in recording(), so
    // it is no entry.
    QTest::newRow("enabled, nothing parsable") << "1" << QString("junk\n\nCALL(A,B)(1)X\n");
}

void TestComponentLog::noReplay()
{
    QFETCH(QString, setting);
    QFETCH(QString, play);
    setReplaySetting(setting);
    if (!play.isNull())
        writeFile(logDir() + "/play.txt", play);

    Communication bus;
    RetarderController retarder(&bus, nullptr, kTick);
    RecordingComponent eventLog(&bus, "EventLogComponent");
    RecordingComponent ups(&bus, "UPSController", "REAL_UPS");
    ComponentLog log(&bus, kFirstDelay);

    // The real component answers, so the address was not taken over.
    QCOMPARE(askUps(bus, "GET_UPS_INFO()"), QString("REAL_UPS"));
    // 800 ms reaches well past the first delay of 200 ms, after which a replay would have sent its
    // first call.
    QTest::qWait(kFirstDelay + kGap);
    QVERIFY(eventLog.received.isEmpty());
}

void TestComponentLog::prunesAndRecordsNothing()
{
    const QString dir = logDir();
    const QDate today = QDate::currentDate();
    // The name holds month and day without the year: log0510.txt for 10 May.
    auto dayFile = [&](int daysAgo) {
        return dir + "/log" + today.addDays(-daysAgo).toString("MMdd") + ".txt";
    };
    // Two days is recent enough to stay, 9 and 30 are not. The limit itself is tried below with a
    // file 8 days old.
    for (int daysAgo : {2, 9, 30})
        writeFile(dayFile(daysAgo), "x\n");

    Communication bus;
    RecordingComponent eventLog(&bus, "EventLogComponent");
    {
        ComponentLog log(&bus);
        QVERIFY(QFile::exists(dayFile(2)));
        QVERIFY(!QFile::exists(dayFile(9)));
        QVERIFY(!QFile::exists(dayFile(30)));

        // Traffic passes the sniffer but is not written anywhere.
        CommunicationData reply;
        QCOMPARE(bus.call(busAddress("LoginController"), busAddress("EventLogComponent"),
                          CommunicationData("SET_PASSWORD(\"secret\")"), &reply),
                 0);
        QVERIFY(!QFile::exists(dayFile(0)));

        // A file that turns up while the log lives is left to the next Truncate, as the pruning at
        // the start is over.
        writeFile(dayFile(8), "x\n");
        log.Truncate();
        QVERIFY(!QFile::exists(dayFile(8)));
    }
    // Checked after the log is gone, so a file for today written by its destructor would show up
    // as well.
    QCOMPARE(QDir(dir).entryList({"log*"}, QDir::Files),
             QStringList{"log" + today.addDays(-2).toString("MMdd") + ".txt"});
}

QTEST_GUILESS_MAIN(TestComponentLog)
#include "tst_componentlog.moc"
