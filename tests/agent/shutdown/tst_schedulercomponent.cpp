#include "AddressBuilder.h"
#include "Communication.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFile.h"
#include "IniFileWriter.h"
#include "LogDB.h"
#include "MonotonicClock.h"
#include "RetarderController.h"
#include "ScheduleClock.h"
#include "SchedulerComponent.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <map>
#include <memory>

namespace {
// An address that carries an instance name alone, which is how the bus finds the recorders and the
// scheduler here.
Address addr(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// A bus peer that records what it is sent.
class Recorder : public Receivable
{
public:
    CommunicationData receive(CommunicationData message) override
    {
        // The pattern wants a time with seconds, unquoted, right before the closing bracket. A
        // plain event such as EVENTLOG(2002,"2017-05-01 10:30") ends in a quote and has no
        // seconds, so it is kept whole.
        QString text = QString::fromStdString(message.getMessage());
        // An event written once its change is on the disk carries the
        // change's time: kept apart, so the texts compare as they read.
        static const QRegularExpression stamped(
            "^(EVENTLOG\\(.*),(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d[.\\d]*)\\)$");
        const QRegularExpressionMatch match = stamped.match(text);
        if (match.hasMatch()) {
            stamps << match.captured(2);
            text = match.captured(1) + ")";
        }
        messages << text;
        // Callers on the bus get an answer at once, as from a component that accepted the message.
        return CommunicationData("OK");
    }
    QStringList messages;
    // Times cut from event messages, an entry for each message that carried one. clearSent does
    // not empty this list.
    QStringList stamps;
};

// How long a step must hold before it is acted on, in place of 1.5 s.
constexpr int kClockSettleMs = 50;

// The components the scheduler talks to. init puts a recorder under each of these names, and tests
// with a real retarder take the first one off the bus again.
const char *const PEERS[] = {"RetarderController", "EventLogComponent", "TrayIconController",
                             "ShtdnController", "UPSController"};

// The retarder's clock, moved by the test together with the wall clock.
class TestClock : public MonotonicClock
{
public:
    long long nowMs() const override { return ms.load(); }
    bool tracksRealTime() const override { return false; }
    // Atomic, so that it may be read on another thread than the one that moves it.
    std::atomic<long long> ms{0};
};

// The message by which the scheduler asks the retarder to send it command again after delay
// milliseconds. Tests compare whole messages, so a wrong delay shows as well as a wrong command.
QString retard(long long delay, const QString &command)
{
    return QString("SET_RETARD(SchedulerComponent,%1,\"%2\")").arg(delay).arg(command);
}
} // namespace

// Each test, and each data row, runs between init and cleanup with its own bus, recorders, root
// directory and clock start. The scheduler is made by start() and not by init, so a test can first
// write a settings file, install a writer or set another clock.
class TestSchedulerComponent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void minuteCheckWarnsAndExecutes_data();
    void minuteCheckWarnsAndExecutes();
    void immediateCheck_data();
    void immediateCheck();
    void runsThroughTheRetarder();
    void shutwarnWhoseQueuedSaveFailsIsPutBack();
    void scheduleChangeActsOnceOnTheDisk_data();
    void scheduleChangeActsOnceOnTheDisk();
    void scheduleChangeTheDiskRefusesIsNotMade_data();
    void scheduleChangeTheDiskRefusesIsNotMade();
    void waitsCheckedAgainstTheWall_data();
    void waitsCheckedAgainstTheWall();
    void skippedMinutes_data();
    void skippedMinutes();
    void noRunTwice();
    void stepIsNoticed_data();
    void stepIsNoticed();
    void quickStepsTakenAsTheirSum();
    void missedRunKeptUntilItHolds();
    void summerTimeChanges_data();
    void summerTimeChanges();
    void lastRunAheadOfTheClock_data();
    void lastRunAheadOfTheClock();
    void stepBackOverMidnight();
    void stepBackOverTheRepetition_data();
    void stepBackOverTheRepetition();
    void runsAtOneInstant_data();
    void runsAtOneInstant();
    void runWithAnErasedOneStillComes();
    void shutdownCancelsPendingRuns();
    void shutdownWinsOverSelfTest();
    void changedScheduleDropsItsRun();
    void limits();
    void checkSchedule_data();
    void checkSchedule();
    void shutwarn_data();
    void shutwarn();
    void eraseAndGet();
    void searchAndNextShutdown();
    void settingsRoundTrip();
    void badRecordSkippedAndKept();
    void fileThatFailsToLoadIsKept_data();
    void fileThatFailsToLoadIsKept();
    void missingFileSavedWhole();
    void warningTimeInFile_data();
    void warningTimeInFile();
    void commandErrors_data();
    void commandErrors();

private:
    void setNow(int h, int mi, int s, int day = 1)
    {
        now = QDateTime(QDate(2017, 5, day), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch();
    }
    void start();
    QString ask(const QString &text);
    QStringList &sent(const char *peer) { return peers[peer]->messages; }
    // Empties the message lists and leaves the recorders connected, so a later comparison sees
    // what was sent from here on.
    void clearSent()
    {
        for (auto &p : peers)
            p.second->messages.clear();
    }
    long long setSchedule(const QString &record);
    // The delay of the latest wait posted for command, or -1.
    long long postedDelay(const QString &command);

    // The monotonic clock, apart from the wall clock: a change of now alone is
    // a step of the wall clock.
    void ownSteadyClock()
    {
        ScheduleClock::setSteadySource([this] { return steady.load(); });
    }
    // Time that really goes by: both clocks move together, so the scheduler sees no step.
    void pass(long long ms)
    {
        now += ms;
        steady += ms;
    }

    // The wall clock in milliseconds since 1970. The source set in initTestCase reads this member,
    // so an assignment takes effect with the next look at the clock.
    long long now = 0;
    std::atomic<long long> steady{0};
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    // The bus is given raw pointers to these recorders, so they must be disconnected before they
    // are freed.
    std::map<std::string, std::unique_ptr<Recorder>> peers;
    std::unique_ptr<RetarderController> retarder;
    std::unique_ptr<SchedulerComponent> scheduler;
};

// Unlike a fixed time, this source reads the member now on each call. It stays installed for the
// whole run and relies on the test object outliving the schedulers it makes.
void TestSchedulerComponent::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
    ScheduleClock::setSource([this] { return now; });
}

// The time starts at Monday 2017-05-01 09:00:00, and the id counter at 0 so that the first
// schedule of a test has id 1. The root directory is new, so the settings file of one test is not
// found by the next.
void TestSchedulerComponent::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
    Schedule::m_StaticID = 0;
    setNow(9, 0, 0);
    bus = std::make_unique<Communication>();
    for (const char *name : PEERS) {
        peers[name] = std::make_unique<Recorder>();
        bus->connect(addr(name), peers[name].get());
    }
}

// The order matters. The scheduler goes first, while the bus and the root it still uses are there,
// since it saves when it ends. The steady source may refer to a clock of the test and is dropped
// next. Recorders leave the bus before they are freed, and the directory goes last.
void TestSchedulerComponent::cleanup()
{
    scheduler.reset();
    ScheduleClock::setSteadySource({});
    retarder.reset();
    for (auto &p : peers)
        bus->disconnect(addr(p.first), p.second.get());
    peers.clear();
    bus.reset();
    root.reset();
}

void TestSchedulerComponent::start()
{
    // The second look at a step comes soon after the first; the requests a
    // row makes before it runs answer as they would within the real wait.
    scheduler = std::make_unique<SchedulerComponent>(bus.get(), kClockSettleMs);
}

// A bus call waits for the answer, so what the scheduler sends while it handles the command is
// recorded when this returns. What it does later, after a save or a settling time, has to be
// waited for.
QString TestSchedulerComponent::ask(const QString &text)
{
    CommunicationData reply;
    bus->call(addr("Tester"), addr("SchedulerComponent"), CommunicationData(text.toStdString()),
              &reply);
    return QString::fromStdString(reply.getMessage());
}

// Gives the id of the stored schedule, or 0 for any other answer, which is logged so that a
// failing comparison shows the cause. The id may differ from the one in the record: a change gets
// a new one.
long long TestSchedulerComponent::setSchedule(const QString &record)
{
    const QString reply = ask("SET_SCHEDULE(" + record + ")");
    QRegularExpressionMatch m =
        QRegularExpression("^RES_SET_SCHEDULE\\{0\\}\\{(\\d+)\\}$").match(reply);
    if (!m.hasMatch()) {
        qWarning() << "SET_SCHEDULE answered" << reply;
        return 0;
    }
    return m.captured(1).toLongLong();
}

long long TestSchedulerComponent::postedDelay(const QString &command)
{
    // The command holds brackets, which mean something else in a pattern, hence the escape. The
    // search goes backwards because a wait may be posted several times, and the last one counts.
    const QRegularExpression form("^SET_RETARD\\(SchedulerComponent,(\\d+),\"" +
                                  QRegularExpression::escape(command) + "\"\\)$");
    const QStringList &posted = sent("RetarderController");
    for (int i = posted.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = form.match(posted[i]);
        if (m.hasMatch())
            return m.captured(1).toLongLong();
    }
    return -1;
}

// The check looks ahead by the warning time rounded up to whole minutes: 600 s gives 10, 90 s
// gives 2, 30 s gives 1 and 0 s none. checkAt is the first minute check that sees the run of
// 10:30.
void TestSchedulerComponent::minuteCheckWarnsAndExecutes_data()
{
    QTest::addColumn<int>("shutwarn");
    QTest::addColumn<QTime>("checkAt");
    // Counted from the wall when posted: the check comes a tick late, and the
    // waits end at the warning's and the run's instants all the same.
    QTest::addColumn<int>("warnDelay");
    QTest::addColumn<int>("execDelay");

    // The check runs at 10:20:00.250. The warning's instant, 10:20:00, has just passed, so it is
    // due at once, and the run is 599750 ms away.
    QTest::newRow("600 s") << 600 << QTime(10, 20, 0) << 0 << 599750;
    // From 10:28:00.250 the warning at 10:28:30 is 29750 ms away, and from there the run is the
    // full 90000 ms away. The lateness of the check is not passed on.
    QTest::newRow("90 s") << 90 << QTime(10, 28, 0) << 29750 << 90000;
    QTest::newRow("30 s") << 30 << QTime(10, 29, 0) << 29750 << 30000;
    QTest::newRow("0 s") << 0 << QTime(10, 30, 0) << 0 << 0;
}

void TestSchedulerComponent::minuteCheckWarnsAndExecutes()
{
    QFETCH(int, shutwarn);
    QFETCH(QTime, checkAt);
    QFETCH(int, warnDelay);
    QFETCH(int, execDelay);

    start();
    // The scheduler arms its first minute check when it is made. At 09:00:00 exactly the next full
    // minute is 60000 ms off.
    QCOMPARE(sent("RetarderController"), QStringList{retard(60000, "CHECK_ACTION")});
    QCOMPARE(ask(QString("SET_SCHEDULE_SHUTWARN(%1)").arg(shutwarn)),
             QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    const long long id = setSchedule("0,0,0,0,2017-05-01 10:30,1,480,\"\"");
    QVERIFY(id != 0);
    clearSent();

    setNow(checkAt.hour(), checkAt.minute(), 0);
    // The check before the run's look-ahead minute finds nothing.
    now -= 60000;
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    now += 60000 + 250; // a tick late
    clearSent();
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(id));
    QCOMPARE(sent("RetarderController"),
             (QStringList{retard(59750, "CHECK_ACTION"),
                          retard(warnDelay, QString("WARN_SHUTDOWN(%1)").arg(id))}));
    // The first check registered the run, so a second look at the same minute must not post
    // another warning. The user has been told nothing yet: the tray hears of it when WARN_SHUTDOWN
    // comes back.
    QCOMPARE(ask("CHECK_ACTION"), QString("ALREADY_PUBLISHED{%1}").arg(id));
    QVERIFY(sent("TrayIconController").isEmpty());
    clearSent();

    // Plays the retarder: the clock moves by the posted delay, then the command is sent. For 600 s
    // there are 599.75 s left at this point and the tray is told 600, so parts of a second are
    // rounded up.
    now += warnDelay;
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(id)),
             QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{%1}").arg(id));
    QCOMPARE(sent("RetarderController"),
             QStringList{retard(execDelay, QString("EXEC_SCHEDULE(%1)").arg(id))});
    QCOMPARE(sent("TrayIconController"),
             QStringList{QString("NOTIFY_SCHEDULE_SHUTDOWN_WARNING(%1)").arg(shutwarn)});
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(2002,\"2017-05-01 10:30\")"});
    QVERIFY(sent("ShtdnController").isEmpty());
    clearSent();

    // At the run the shutdown controller gets the last two numbers of the record, start up again
    // and after 480 minutes. The self-test side must stay silent.
    now += execDelay;
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(id)), QString("SCHEDULE_EXECUTED{%1}").arg(id));
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(3003,\"2017-05-01 10:30\")"});
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(1,480)"});
    QVERIFY(sent("UPSController").isEmpty());
}

// A schedule set shortly before its run may be too late for the minute check, so SET_SCHEDULE
// looks at the coming minutes itself. If the warning's instant has passed, the tray is told at
// once and just the wait toward the run is posted; otherwise the wait toward the warning is.
void TestSchedulerComponent::immediateCheck_data()
{
    QTest::addColumn<int>("shutwarn");
    QTest::addColumn<QTime>("setAt");
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("tray");

    QTest::newRow("260 s ahead, warned at once")
        << 600 << QTime(10, 25, 40) << QStringList{retard(260000, "EXEC_SCHEDULE(1)")}
        << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(260)"};
    // A shutdown is not made with less than 10 s of warning: 5 s before its minute the run is
    // moved to 10 s from now, and the tray is told 10.
    QTest::newRow("5 s ahead, run not before 10 s")
        << 600 << QTime(10, 29, 55) << QStringList{retard(10000, "EXEC_SCHEDULE(1)")}
        << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(10)"};
    QTest::newRow("45 s ahead, warning later")
        << 30 << QTime(10, 29, 15) << QStringList{retard(15000, "WARN_SHUTDOWN(1)")}
        << QStringList();
    // The minute check of 10:28 has already looked at 10:30 and the next one
    // looks at 10:31: only the immediate check can announce this run.
    QTest::newRow("110 s ahead, look-ahead of 2 minutes")
        << 90 << QTime(10, 28, 10) << QStringList{retard(20000, "WARN_SHUTDOWN(1)")}
        << QStringList();
    // At 10:19:00 the run is 11 minutes off and the look-ahead is 10, so nothing is posted and the
    // check of 10:20 will find it.
    QTest::newRow("far ahead, left to the minute check")
        << 600 << QTime(10, 19, 0) << QStringList() << QStringList();
    QTest::newRow("past today, nothing")
        << 600 << QTime(10, 31, 0) << QStringList() << QStringList();
}

void TestSchedulerComponent::immediateCheck()
{
    QFETCH(int, shutwarn);
    QFETCH(QTime, setAt);
    QFETCH(QStringList, posted);
    QFETCH(QStringList, tray);

    start();
    QCOMPARE(ask(QString("SET_SCHEDULE_SHUTWARN(%1)").arg(shutwarn)),
             QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    clearSent();
    setNow(setAt.hour(), setAt.minute(), setAt.second());
    // A daily schedule whose record starts in 2000: what counts is today's 10:30. Its events are
    // 1124 for added and 2011 for the warning, with the time of day as text.
    QCOMPARE(setSchedule("0,0,1,0,2000-01-01 10:30,0,0,\"\""), 1LL);
    QCOMPARE(sent("RetarderController"), posted);
    QCOMPARE(sent("TrayIconController"), tray);
    const QString added = "EVENTLOG(1124,\"10:30\")";
    QCOMPARE(sent("EventLogComponent"), tray.isEmpty()
                                            ? QStringList{added}
                                            : (QStringList{added, "EVENTLOG(2011,\"10:30\")"}));
    // A run announced here is registered: the minute check that looks at its
    // minute does not announce it again.
    const int lookAhead = (shutwarn + 59) / 60;
    setNow(10, 30 - lookAhead, 0);
    QCOMPARE(ask("CHECK_ACTION"), posted.isEmpty() ? QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}")
                                                   : QString("ALREADY_PUBLISHED{1}"));
}

// With the writer installed a save is queued, and the command answers 0 before the disk has the
// value. A later failure must bring back the value before it, in memory and in the file.
void TestSchedulerComponent::shutwarnWhoseQueuedSaveFailsIsPutBack()
{
    IniFileWriter writer;
    writer.install();
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(90)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    // The 90 must be on the disk before the fault is armed; otherwise its own save could be the
    // one that fails.
    writer.waitFor(writer.lastQueued());

    FaultyRename::armFor(FaultyRename::Fault::Fail, "scheduler.ini");
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(300)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    // The new value is in force while its save is under way. The failure arrives later, so the
    // return to 90 is polled for.
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"), QString("RES_GET_SCHEDULE_SHUTWARN{0}{300}"));
    QTRY_COMPARE_WITH_TIMEOUT(ask("GET_SCHEDULE_SHUTWARN"),
                              QString("RES_GET_SCHEDULE_SHUTWARN{0}{90}"), 10000);
    FaultyRename::arm(FaultyRename::Fault::None);
    // Waits for whatever was queued after the failure, so that the file is read in its final
    // state.
    writer.waitFor(writer.lastQueued());
    QFile file(QString::fromStdString(SchedulerComponent::settingFilePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.contains("PRE_SHUTDOWN_WARNING_SECONDS=90\n"), content.constData());
    // The writer is a local of this test, and the scheduler must not outlive it until cleanup.
    scheduler.reset();
}

// The schedule in place runs at 10:35 and is already warned of. Replacing it first closes that
// warning (2012, tray -1), then logs the change (1029), then warns of the new run (2002). Erasing
// logs the deletion (1032) before the warning is closed.
void TestSchedulerComponent::scheduleChangeActsOnceOnTheDisk_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("listAfter");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("tray");
    // Announced from when it is in force, 10:25:50: 250 s before its run.
    QTest::newRow("added") << "SET_SCHEDULE(0,0,0,0,2017-05-01 10:30,0,0,\"\")"
                           << "{1,0,0,0,2017-05-01 10:35,0,0,\"\"}"
                              "{2,0,0,0,2017-05-01 10:30,0,0,\"\"}"
                           << QStringList{"EVENTLOG(1026,\"2017-05-01 10:30\")",
                                          "EVENTLOG(2002,\"2017-05-01 10:30\")"}
                           << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(250)"};
    // The warned run of the schedule replaced ends as a cancelled one does.
    QTest::newRow("changed") << "SET_SCHEDULE(1,0,0,0,2017-05-01 10:30,0,0,\"\")"
                             << "{2,0,0,0,2017-05-01 10:30,0,0,\"\"}"
                             << QStringList{"EVENTLOG(2012,\"2017-05-01 10:35\")",
                                            "EVENTLOG(1029,\"2017-05-01 10:30\")",
                                            "EVENTLOG(2002,\"2017-05-01 10:30\")"}
                             << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)",
                                            "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(250)"};
    QTest::newRow("erased") << "ERASE_SCHEDULE(1)"
                            << ""
                            << QStringList{"EVENTLOG(1032,\"2017-05-01 10:35\")",
                                           "EVENTLOG(2012,\"2017-05-01 10:35\")"}
                            << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)"};
}

// While its save waits for the disk, a schedule change is neither listed,
// logged nor run, and the schedule it replaces or erases stays in force;
// once saved it is, its event stamped with the time it was made.
void TestSchedulerComponent::scheduleChangeActsOnceOnTheDisk()
{
    QFETCH(QString, command);
    QFETCH(QString, listAfter);
    QFETCH(QStringList, events);
    QFETCH(QStringList, tray);
    IniFileWriter writer;
    writer.install();
    start();
    setNow(10, 25, 0);
    // Warned at once: its run is 600 s ahead.
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:35,0,0,\"\""), 1LL);
    // A queued change comes into force after its save, and even then not necessarily the moment
    // waitFor returns, so the list and the first warning are polled for. The real test starts from
    // a settled state.
    writer.waitFor(writer.lastQueued());
    const QString before = "RES_GET_SCHEDULE_LIST{0}{1,0,0,0,2017-05-01 10:35,0,0,\"\"}";
    QTRY_COMPARE_WITH_TIMEOUT(ask("GET_SCHEDULE_LIST"), before, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(sent("TrayIconController"),
                              QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(600)"}, 10000);
    clearSent();
    peers["EventLogComponent"]->stamps.clear();

    // Three times are kept apart: the first warning at 10:25:00, the change at 10:25:40 and its
    // coming into force at 10:25:50. The stamp must show the second and the warning of 250 s must
    // count from the third.
    setNow(10, 25, 40);
    const long long madeAt = now;
    // With the gate closed the save stops at its fsync. That holds the window between the answer
    // and the disk open for as long as the test needs.
    GatedFsync::close();
    const IniFileWriter::Ticket queuedBefore = writer.lastQueued();
    const QString reply = ask(command);
    // An answer to SET_SCHEDULE goes on with the new id in a second pair of braces, so just the
    // beginning is compared.
    QVERIFY2(reply.startsWith(command.startsWith("SET") ? "RES_SET_SCHEDULE{0}"
                                                        : "RES_ERASE_SCHEDULE{0}"),
             qPrintable(reply));
    QVERIFY(writer.lastQueued() > queuedBefore);
    // Until the save has reached the gate, the unchanged list below would not prove that the
    // scheduler is waiting for the disk.
    QVERIFY(GatedFsync::waitForArrivals(1, 10000));
    setNow(10, 25, 50);
    QCOMPARE(ask("GET_SCHEDULE_LIST"), before);
    QVERIFY(sent("EventLogComponent").isEmpty());
    QVERIFY(sent("TrayIconController").isEmpty());

    bool saved = false;
    // Registered after the scheduler's own callback for the same save, so once saved is true the
    // scheduler has acted on it.
    writer.whenDone(queuedBefore, writer.lastQueued(), [&saved](bool ok) { saved = ok; });
    GatedFsync::open();
    QTRY_VERIFY_WITH_TIMEOUT(saved, 10000);
    QCOMPARE(ask("GET_SCHEDULE_LIST"), "RES_GET_SCHEDULE_LIST{0}" + listAfter);
    QCOMPARE(sent("EventLogComponent"), events);
    // One stamp, even where several events were sent: the change event carries the time it was
    // made, while the warning and the cancellation belong to the present and carry none.
    QCOMPARE(peers["EventLogComponent"]->stamps,
             QStringList{QString::fromStdString(LogDB::DatetimeString(madeAt))});
    QCOMPARE(sent("TrayIconController"), tray);
    scheduler.reset();
}

// Each command runs twice. Without a writer the save happens inside the command and its failure is
// the answer: -5 for a set, -1 for an erase. With a writer the command has been answered before
// the failure is known.
void TestSchedulerComponent::scheduleChangeTheDiskRefusesIsNotMade_data()
{
    QTest::addColumn<bool>("later");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusedAtOnce");
    const struct
    {
        const char *name;
        const char *command;
        const char *refused;
    } commands[] = {
        {"added", "SET_SCHEDULE(0,0,0,0,2017-05-01 10:28,0,0,\"\")", "RES_SET_SCHEDULE{-5}"},
        {"changed", "SET_SCHEDULE(1,0,0,0,2017-05-01 10:28,0,0,\"\")", "RES_SET_SCHEDULE{-5}"},
        {"erased", "ERASE_SCHEDULE(1)", "RES_ERASE_SCHEDULE{-1}"},
    };
    for (bool later : {false, true}) {
        for (const auto &c : commands)
            QTest::newRow(qPrintable(QString(c.name) + (later ? ", refused later" : ", at once")))
                << later << QString(c.command) << QString(c.refused);
    }
}

// The disk refuses the save: the schedule list in force, on the disk and
// after a restart is the one before; no change event; a new schedule is not
// announced, and the warned run of the one it was to replace or erase is
// still made.
void TestSchedulerComponent::scheduleChangeTheDiskRefusesIsNotMade()
{
    QFETCH(bool, later);
    QFETCH(QString, command);
    QFETCH(QString, refusedAtOnce);
    std::unique_ptr<IniFileWriter> writer;
    if (later) {
        writer = std::make_unique<IniFileWriter>();
        writer->install();
    }
    start();
    const QString stored = "{1,0,0,0,2017-05-01 10:30,0,0,\"\"}";
    // From 09:00 the run of 10:30 is far off, so setting it announces nothing. The announcement
    // and the warning are made by hand at 10:20, before the disk starts to fail.
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    if (writer)
        writer->waitFor(writer->lastQueued());
    QTRY_COMPARE_WITH_TIMEOUT(ask("GET_SCHEDULE_LIST"), "RES_GET_SCHEDULE_LIST{0}" + stored, 10000);
    QFile file(QString::fromStdString(SchedulerComponent::settingFilePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes before the refused change. The file must match them to the last one afterwards, so
    // a half-made change would show.
    const QByteArray onDisk = file.readAll();
    file.close();
    setNow(10, 20, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    clearSent();

    // The new run of 10:28 would be 180 s ahead, within the warning time of 600 s. Had the change
    // come into force, the tray would have been told at once.
    setNow(10, 25, 0);
    FaultyRename::armFor(FaultyRename::Fault::Fail, "scheduler.ini");
    const IniFileWriter::Ticket queuedBefore = writer ? writer->lastQueued() : 0;
    const QString reply = ask(command);
    if (writer) {
        bool ended = false;
        bool ok = true;
        // Called after the scheduler's own wait for the same save.
        writer->whenDone(queuedBefore, writer->lastQueued(), [&](bool saved) {
            ended = true;
            ok = saved;
        });
        // A queued save that fails reports it through the callback. The answer to the command is
        // not compared here, as it was given before the outcome was known.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
        QVERIFY(!ok);
        writer->waitFor(writer->lastQueued());
    } else {
        QCOMPARE(reply, refusedAtOnce);
    }
    FaultyRename::arm(FaultyRename::Fault::None);
    QCOMPARE(ask("GET_SCHEDULE_LIST"), "RES_GET_SCHEDULE_LIST{0}" + stored);
    // Id 2 is the one a new or changed schedule would have received.
    QCOMPARE(ask("GET_SCHEDULE(2)"), QString("RES_GET_SCHEDULE{-1}"));
    QVERIFY(sent("EventLogComponent").isEmpty());
    QVERIFY(sent("TrayIconController").isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), onDisk);
    file.close();

    setNow(10, 30, 0);
    // The run announced before the refused change must still be registered, also when the command
    // was to replace or erase its schedule.
    QCOMPARE(ask("EXEC_SCHEDULE(1)"), QString("SCHEDULE_EXECUTED{1}"));
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"});

    scheduler.reset();
    // Whatever the ending scheduler queued has to be on the disk before the next one reads the
    // file. The id counter goes back to 0, as in a new process.
    if (writer)
        writer->waitFor(writer->lastQueued());
    Schedule::m_StaticID = 0;
    start();
    QCOMPARE(ask("GET_SCHEDULE_LIST"), "RES_GET_SCHEDULE_LIST{0}" + stored);
    scheduler.reset();
}

void TestSchedulerComponent::runsThroughTheRetarder()
{
    // What the scheduler posts to itself must come back through the real
    // retarder and drive the run to the shutdown controller.
    QCOMPARE(bus->disconnect(addr("RetarderController"), peers["RetarderController"].get()), 0);
    auto clock = std::make_shared<TestClock>();
    retarder = std::make_unique<RetarderController>(bus.get(), nullptr, 10, clock);
    // Moves the wall clock and the retarder's clock by the same amount, so a wait is due when the
    // wall reaches its instant.
    const auto advance = [&](long long ms) {
        now += ms;
        clock->ms += ms;
    };

    start();
    // With 90 s of warning, a schedule set at 10:28:10 is handled by the immediate check, which
    // posts a wait of 20 s. The two advances below are the wait toward the warning and the one
    // toward the run.
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(90)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    setNow(10, 28, 10);
    const long long id = setSchedule("0,0,0,0,2017-05-01 10:30,1,480,\"\"");
    QVERIFY(id != 0);

    advance(20000); // 10:28:30, 90 s before the run
    // The retarder delivers on its own ticks and not inside advance, so the result is polled for.
    QTRY_COMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(90)"});
    QVERIFY(sent("ShtdnController").isEmpty());

    advance(90000); // 10:30:00
    QTRY_COMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(1,480)"});
    // The complete list, in order: the new warning time, the added schedule, the warning, the
    // shutdown. A command delivered twice would show here.
    QCOMPARE(sent("EventLogComponent"),
             (QStringList{"EVENTLOG(1017,\"90\")", "EVENTLOG(1026,\"2017-05-01 10:30\")",
                          "EVENTLOG(2002,\"2017-05-01 10:30\")",
                          "EVENTLOG(3003,\"2017-05-01 10:30\")"}));
}

// The schedule is set at 10:29:10 with 30 s of warning, so the warning is due at 10:29:30 and the
// run at 10:30:00. The step comes at the first or the second of these instants, just as the wait
// ends.
void TestSchedulerComponent::waitsCheckedAgainstTheWall_data()
{
    QTest::addColumn<bool>("warnFirst"); // the wait toward the run, else toward the warning
    QTest::addColumn<int>("stepMs");     // of the wall clock while the wait runs
    // Posted once the step holds (the minute check aside); a wait of 0 is
    // then answered with reply.
    QTest::addColumn<QStringList>("rearmed");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("tray");
    QTest::addColumn<bool>("runs");

    const QString warning = "PUBLISHED_EXEC_SCHEDULE_COMMAND{1}";
    const QString warn = "WARN_SHUTDOWN(1)";
    const QString exec = "EXEC_SCHEDULE(1)";
    const QString warned = "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(30)";
    QTest::newRow("warning on time")
        << false << 0 << QStringList() << warning
        << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(30)"} << false;
    // 10:29:30 becomes 10:28:40, so the warning is 50 s away again. Nothing has been shown to the
    // user yet.
    QTest::newRow("warning, clock set back") << false << -50000 << QStringList{retard(50000, warn)}
                                             << QString() << QStringList() << false;
    // 10:29:30 becomes 10:29:55. Five seconds would be left, which is below the shortest warning,
    // so the user is given 10.
    QTest::newRow("warning, clock set forward: the shortest warning")
        << false << 25000 << QStringList{retard(0, warn)} << warning
        << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(10)"} << false;
    QTest::newRow("warning, clock set forward by hours: missed")
        << false << 7200000 << QStringList{retard(0, warn)} << "NOT_FOUND{1}" << QStringList()
        << false;
    QTest::newRow("run on time") << true << 0 << QStringList() << "SCHEDULE_EXECUTED{1}"
                                 << QStringList{warned} << true;
    // 10:30:00 becomes 10:29:10. The run must wait another 50 s, and as the countdown was already
    // shown the tray is told the new number.
    QTest::newRow("run, clock set back")
        << true << -50000 << QStringList{retard(50000, exec)} << QString()
        << QStringList{warned, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(50)"} << false;
    // 10:30:00 becomes 10:30:50. The run is late by less than a minute and is made at once, with
    // the countdown set to 0.
    QTest::newRow("run, clock set forward")
        << true << 50000 << QStringList{retard(0, exec)} << "SCHEDULE_EXECUTED{1}"
        << QStringList{warned, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(0)"} << true;
    // Warned and then missed: the countdown is closed at once, never shown
    // reaching 0.
    QTest::newRow("run, clock set forward by hours: missed")
        << true << 7200000 << QStringList{retard(0, exec)} << "NOT_FOUND{1}"
        << QStringList{warned, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)"} << false;
}

// The waits are monotonic; what their commands do when they come is decided
// by the wall clock once a step of it holds: the waits are posted again for
// what is left; late, the step is taken at once, or the run is reported
// missed when its minute is long past.
void TestSchedulerComponent::waitsCheckedAgainstTheWall()
{
    QFETCH(bool, warnFirst);
    QFETCH(int, stepMs);
    QFETCH(QStringList, rearmed);
    QFETCH(QString, reply);
    QFETCH(QStringList, tray);
    QFETCH(bool, runs);

    ownSteadyClock();
    setNow(10, 29, 10);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    clearSent();
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    QCOMPARE(sent("RetarderController"), QStringList{retard(20000, "WARN_SHUTDOWN(1)")});
    // The wait has ended on both clocks. The warning is answered in the rows about the run, which
    // then go on to 10:30:00.
    pass(20000);
    if (warnFirst) {
        QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
        pass(30000);
    }
    const QString command = warnFirst ? "EXEC_SCHEDULE(1)" : "WARN_SHUTDOWN(1)";
    sent("RetarderController").clear();
    // The wall clock alone moves, which is what makes it a step.
    now += stepMs;
    if (stepMs != 0) {
        // Not yet seen to hold: nothing is decided on the stepped clock.
        QCOMPARE(ask(command), QString("ALREADY_PUBLISHED{1}"));
        QVERIFY(sent("RetarderController").isEmpty());
        // Once the step has held for the settling time, the waits are posted afresh, and with them
        // the minute check. Its delay differs from row to row, so it is taken out before the rest
        // is compared.
        QTRY_VERIFY(sent("RetarderController").filter("CHECK_ACTION").size() == 1);
        QStringList posted = sent("RetarderController");
        posted.removeAll(posted.filter("CHECK_ACTION").value(0));
        QCOMPARE(posted, rearmed);
    }
    if (stepMs > 3600000) {
        // Kept a moment, in case the clock comes back.
        QCOMPARE(ask(command), QString("ALREADY_PUBLISHED{1}"));
        QCOMPARE(postedDelay(command), 3000LL);
        pass(3000);
        // ignoreMessage also demands the message: the test fails if the missed run is not logged.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("missed its run of 2017-05-01 10:30"));
    }
    if (!reply.isEmpty())
        QCOMPARE(ask(command), reply);
    // The wait posted before the step comes as well, and changes nothing: a
    // run that was dropped is not warned of.
    ask(command);
    QCOMPARE(sent("TrayIconController"), tray);
    QCOMPARE(sent("ShtdnController"),
             runs ? QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"} : QStringList());
    // Logged once, although the tray may be told a corrected number of seconds after it.
    QCOMPARE(sent("EventLogComponent").filter("EVENTLOG(2002,").size(), tray.isEmpty() ? 0 : 1);
    // The event log says when a warned run will not come.
    QCOMPARE(sent("EventLogComponent").filter("EVENTLOG(2012,").size(),
             tray.contains("NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)") ? 1 : 0);
}

// With 30 s of warning a check looks one minute ahead, so the check of 10:28 sees 10:29 and the
// one of 10:29 would have found the run. That check and some after it are left out. Five minutes
// past its time the run is still made; 119 minutes past, it is not.
void TestSchedulerComponent::skippedMinutes_data()
{
    QTest::addColumn<QTime>("checkAt"); // the check after the one of 10:28
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("missed");

    QTest::newRow("late by two minutes: announced late")
        << QTime(10, 32, 0) << "PUBLISHED_WARN_SHUTDOWN_COMMAND{1}" << false;
    QTest::newRow("five minutes past: still announced")
        << QTime(10, 35, 0) << "PUBLISHED_WARN_SHUTDOWN_COMMAND{1}" << false;
    QTest::newRow("two hours on: reported missed") << QTime(12, 29, 0) << "FOUND_NO_ACTION" << true;
}

// A check that comes after minutes it did not see looks at all of them.
void TestSchedulerComponent::skippedMinutes()
{
    QFETCH(QTime, checkAt);
    QFETCH(QString, reply);
    QFETCH(bool, missed);

    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    setNow(10, 28, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    setNow(checkAt.hour(), checkAt.minute(), 0);
    clearSent();
    if (missed) {
        // Reported by a check a moment later that still finds it missed.
        QCOMPARE(ask("CHECK_ACTION"), reply);
        // The first check finds the run missed but does not say so yet. It posts a second look 3 s
        // later beside the usual minute check, in case the clock comes back.
        QCOMPARE(sent("RetarderController"),
                 (QStringList{retard(60000, "CHECK_ACTION"), retard(3000, "CHECK_ACTION")}));
        now += 3000;
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("schedule 1 \\(shutdown 2017-05-01 10:30\\) missed its run of "
                               "2017-05-01 10:30: the clock passed it by 119 minutes"));
        QCOMPARE(ask("CHECK_ACTION"), reply);
        return;
    }
    QCOMPARE(ask("CHECK_ACTION"), reply);
    // The warning's instant is past, so its wait is 0. When it comes the run is past as well, and
    // the shortest warning of 10 s counts from now.
    QCOMPARE(sent("RetarderController"),
             (QStringList{retard(60000, "CHECK_ACTION"), retard(0, "WARN_SHUTDOWN(1)")}));
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(10)"});
    QVERIFY(sent("RetarderController").contains(retard(10000, "EXEC_SCHEDULE(1)")));
}

// A run that was made is not made again: not after the clock is set back
// over it, not after the shutdown's start forgets the announced runs, and
// not after a restart. A later run of the same schedule still comes.
void TestSchedulerComponent::noRunTwice()
{
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    // Schedule 1 is daily at 10:30 and is really run. Schedule 2 is due once at 10:31 and is
    // announced, then cancelled by the shutdown. The two must be treated differently from here on.
    QCOMPARE(setSchedule("0,0,1,0,2017-04-01 10:30,0,0,\"\""), 1LL);
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:31,0,0,\"\""), 2LL);
    setNow(10, 29, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
    setNow(10, 29, 30);
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    setNow(10, 30, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{2}"));
    QCOMPARE(ask("EXEC_SCHEDULE(1)"), QString("SCHEDULE_EXECUTED{1}"));
    // The shutdown has begun: the announced runs are forgotten. Without a record of the run just
    // made, a check of the same minute would announce it again.
    QCOMPARE(ask("NOTIFY_SHUTDOWN(0)"), QString("RES_NOTIFY_SHUTDOWN{ERASED}"));
    setNow(10, 30, 30);
    QCOMPARE(ask("WARN_SHUTDOWN(2)"), QString("NOT_FOUND{2}"));
    setNow(10, 31, 0);
    QCOMPARE(ask("EXEC_SCHEDULE(2)"), QString("NOT_FOUND{2}")); // cancelled by the shutdown
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"});

    // Set back three minutes: the checks look at 10:30 again.
    setNow(10, 28, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    setNow(10, 29, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    setNow(10, 30, 0);
    // The run the shutdown cancelled is announced again.
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{2}"));
    QCOMPARE(ask("NOTIFY_SHUTDOWN(0)"), QString("RES_NOTIFY_SHUTDOWN{ERASED}"));

    // Kept in the file: a restart announces neither again.
    scheduler.reset();
    QFile file(QString::fromStdString(SchedulerComponent::settingFilePath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Schedule 1 alone has a last run in the file, since schedule 2 was cancelled before it ran.
    QVERIFY(file.readAll().contains("LAST_RUN_DATA={1,2017-05-01 10:30}"));
    file.close();
    Schedule::m_StaticID = 0;
    // 20 s before 10:30, inside the warning time. A scheduler that had forgotten the run would
    // warn of it at once when it starts; instead it posts just the minute check, due at 10:30:00.
    setNow(10, 29, 40);
    clearSent();
    start();
    QCOMPARE(sent("RetarderController"), QStringList{retard(20000, "CHECK_ACTION")});
    QVERIFY(sent("TrayIconController").isEmpty());
    setNow(10, 30, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{2}"));

    // The next day's run of the daily schedule.
    setNow(10, 29, 0, 2);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
}

void TestSchedulerComponent::stepIsNoticed_data()
{
    QTest::addColumn<bool>("warnFirst");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("untilNoticed"); // until a wait of the scheduler comes
    QTest::addColumn<QStringList>("tray");
    QTest::addColumn<int>("left");

    // 10:28:55 becomes 10:29:45; the minute check of 10:29 comes at 10:29:50,
    // past the warning's instant: warned at once, 10 s left.
    QTest::newRow("forward, before the warning")
        << false << 50000 << 5000 << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(10)"} << 10000;
    // 10:29:30 becomes 10:28:50; the wait toward the run comes at 10:29:20:
    // posted again for the 40 s left, and the countdown is told them.
    QTest::newRow("back, after the warning") << true << -40000 << 30000
                                             << QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(30)",
                                                            "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(40)"}
                                             << 40000;
}

// A step of the wall clock that the kernel does not report is noticed when
// a wait of the scheduler comes, with the real retarder, whose clock the
// step does not move, and acted on once it holds: the run still comes at its
// wall instant.
void TestSchedulerComponent::stepIsNoticed()
{
    QFETCH(bool, warnFirst);
    QFETCH(int, stepMs);
    QFETCH(int, untilNoticed);
    QFETCH(QStringList, tray);
    QFETCH(int, left);

    QCOMPARE(bus->disconnect(addr("RetarderController"), peers["RetarderController"].get()), 0);
    auto clock = std::make_shared<TestClock>();
    // The scheduler's steady time and the retarder's are the same clock here. The lambda shares
    // ownership, so the clock lives until cleanup replaces the source.
    ScheduleClock::setSteadySource([clock] { return clock->ms.load(); });
    retarder = std::make_unique<RetarderController>(bus.get(), nullptr, 10, clock);
    const auto advance = [&](long long ms) {
        now += ms;
        clock->ms += ms;
    };
    // At 10:28:50 the minute check is 10 s off, the warning 40 s and the run 70 s. The first
    // advance stops halfway to the minute check, or at the warning.
    setNow(10, 28, 50);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);

    advance(warnFirst ? 40000 : 5000);
    // The warning must have been delivered before the clock steps, or the second row would turn
    // into a step before the warning.
    if (warnFirst)
        QTRY_COMPARE(sent("TrayIconController").size(), 1);
    now += stepMs;
    advance(untilNoticed);
    QTRY_COMPARE_WITH_TIMEOUT(sent("TrayIconController"), tray, 5000);
    QVERIFY(sent("ShtdnController").isEmpty());
    // To 100 ms before the run's new instant, where nothing may have been sent. The last 100 ms
    // then bring it, so the run is neither early nor missing.
    advance(left - 100);
    QTest::qWait(50); // the retarder ticks every 10 ms: its due commands have come
    QVERIFY(sent("ShtdnController").isEmpty());
    advance(100);
    QTRY_COMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"});
    QCOMPARE(sent("EventLogComponent").filter("EVENTLOG(2002,").size(), 1);
}

namespace {
// A message handler is a plain function and can hold no state, so the list it fills and the
// handler it replaced stand here. A test points capturedWarnings at its own list and clears it
// again before that list is gone.
QStringList *capturedWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && capturedWarnings)
        *capturedWarnings << text;
    // Passed on, so that the test log and ignoreMessage still see what was captured.
    previousHandler(type, context, text);
}
} // namespace

// Two steps in a row, the second back to where the first came from, are
// taken as their sum: the warning comes once, and nothing is missed.
void TestSchedulerComponent::quickStepsTakenAsTheirSum()
{
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    ownSteadyClock();
    setNow(10, 29, 10);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    // 10:29:30, the warning's instant. The clock jumps to 12:29:30 and, 0.9 s later, back to
    // 10:29:30.9.
    pass(20000);
    clearSent();
    now += 7200000;
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("ALREADY_PUBLISHED{1}"));
    // While the step is unsettled the check decides nothing. Acted on at once, it would have
    // called the run of 10:30 missed.
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    pass(900);
    now -= 7200000;
    QTRY_VERIFY(sent("RetarderController").contains(retard(0, "WARN_SHUTDOWN(1)")));
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    // 29.1 s are left when the warning is given, which reads as 30.
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(30)"});
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(2002,\"2017-05-01 10:30\")"});
    QCOMPARE(warnings.filter("missed").size(), 0);
}

// A run found missed after a step is kept a moment: when the clock comes
// back within it, the run is warned of and made, and nothing is reported.
void TestSchedulerComponent::missedRunKeptUntilItHolds()
{
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    ownSteadyClock();
    setNow(10, 29, 10);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    // Unlike two quick steps, this first one is left to settle: the scheduler acts on 12:29:30,
    // and what protects the run is the 3 s it waits before it reports it.
    pass(20000);
    now += 7200000;
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("ALREADY_PUBLISHED{1}"));
    clearSent();
    // The step has held and the wait is posted again with nothing left. Its command finds the run
    // long past and asks for the second look.
    QTRY_VERIFY(postedDelay("WARN_SHUTDOWN(1)") == 0);
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("ALREADY_PUBLISHED{1}"));
    QCOMPARE(postedDelay("WARN_SHUTDOWN(1)"), 3000LL);
    // Back at 10:29:30, then the 3 s go by on both clocks. The second look comes upon a new step,
    // so it too waits until that one holds.
    now -= 7200000;
    pass(3000);
    clearSent();
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("ALREADY_PUBLISHED{1}"));
    QTRY_VERIFY(postedDelay("WARN_SHUTDOWN(1)") == 0);
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(2002,\"2017-05-01 10:30\")"});
    QCOMPARE(warnings.filter("missed").size(), 0);
}

namespace {
// fromString reads the fields as local time. setTimeSpec keeps them and changes the zone they are
// meant in, so the text counts as UTC without a conversion.
long long utcMs(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
    at.setTimeSpec(Qt::UTC);
    return at.toMSecsSinceEpoch();
}

// The zone of a test, put back to UTC when it ends.
struct LocalZone
{
    explicit LocalZone(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
};
} // namespace

void TestSchedulerComponent::summerTimeChanges_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<long long>("startAt");
    QTest::addColumn<long long>("checkAt"); // 0: none, announced when set
    QTest::addColumn<long long>("warnAt");
    QTest::addColumn<long long>("runAt");
    QTest::addColumn<long long>("laterCheck"); // finds nothing: run once, nothing missed

    // Europe/Berlin, 2027-03-28: 02:00 CET is 03:00 CEST (01:00 UTC). A
    // minute of the skipped hour runs at its end, warned 45 s before.
    const long long springCheck = utcMs("2027-03-28 00:59:00");
    const long long springWarn = utcMs("2027-03-28 00:59:15");
    const long long springRun = utcMs("2027-03-28 01:00:00");
    const long long start = utcMs("2027-03-28 00:58:30");
    for (const char *minute : {"02:00", "02:30", "02:57", "03:00"})
        QTest::newRow(qPrintable(QString("spring, once at %1").arg(minute)))
            << QString("0,0,0,0,2027-03-28 %1,0,0,\"\"").arg(minute) << start << springCheck
            << springWarn << springRun << utcMs("2027-03-28 02:00:00");
    QTest::newRow("spring, daily at 02:30")
        << QString("0,0,1,0,2027-03-01 02:30,0,0,\"\"") << start << springCheck << springWarn
        << springRun << utcMs("2027-03-28 02:00:00");
    // 2027-10-31: 03:00 CEST is 02:00 CET; the hour from 02:00 comes twice.
    QTest::newRow("autumn, once at 02:01, running through")
        << QString("0,0,0,0,2027-10-31 02:01,0,0,\"\"") << utcMs("2027-10-30 23:59:30")
        << utcMs("2027-10-31 00:00:00") << utcMs("2027-10-31 00:00:15")
        << utcMs("2027-10-31 00:01:00") << utcMs("2027-10-31 00:30:00");
    QTest::newRow("autumn, daily at 02:01, running through")
        << QString("0,0,1,0,2027-10-01 02:01,0,0,\"\"") << utcMs("2027-10-30 23:59:30")
        << utcMs("2027-10-31 00:00:00") << utcMs("2027-10-31 00:00:15")
        << utcMs("2027-10-31 00:01:00") << utcMs("2027-10-31 00:30:00");
    // Set in the repeated hour, after the first 02:01 has passed: the second
    // one, warned at once with what is left, never the hour-old first.
    QTest::newRow("autumn, once at 02:01, set in the repeated hour")
        << QString("0,0,0,0,2027-10-31 02:01,0,0,\"\"") << utcMs("2027-10-31 01:00:20") << 0LL
        << utcMs("2027-10-31 01:00:20") << utcMs("2027-10-31 01:01:00")
        << utcMs("2027-10-31 01:02:00");
}

// Schedules name local minutes; their runs come at the wall instants cron
// gives them at summer-time changes.
void TestSchedulerComponent::summerTimeChanges()
{
    QFETCH(QString, record);
    QFETCH(long long, startAt);
    QFETCH(long long, checkAt);
    QFETCH(long long, warnAt);
    QFETCH(long long, runAt);
    QFETCH(long long, laterCheck);

    // From here local minutes and UTC instants differ. The data rows hold UTC instants, so the
    // expected values do not depend on the conversion being tested.
    const LocalZone zone("Europe/Berlin");
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    now = startAt;
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(45)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule(record), 1LL);
    if (checkAt != 0) {
        now = checkAt;
        QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
        const long long delay = postedDelay("WARN_SHUTDOWN(1)");
        QVERIFY(delay >= 0);
        // A delay counts real milliseconds. Added to the current instant it must give the expected
        // one, also where the local clock jumps by an hour in between.
        QCOMPARE(now + delay, warnAt);
        now = warnAt;
        QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{1}"));
    }
    // Holds as well for the row without a check, where the schedule is set at the warning's own
    // instant.
    QCOMPARE(now, warnAt);
    // 2002 is the warning of a single run and 2011 that of a daily one; together there must be
    // exactly one.
    QCOMPARE(sent("EventLogComponent").filter(QRegularExpression("^EVENTLOG\\(20(02|11),")).size(),
             1);
    const long long delay = postedDelay("EXEC_SCHEDULE(1)");
    QVERIFY(delay >= 0);
    QCOMPARE(now + delay, runAt);
    now = runAt;
    QCOMPARE(ask("EXEC_SCHEDULE(1)"), QString("SCHEDULE_EXECUTED{1}"));
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"});
    // In the repeated hour too: the run made at the first 02:01 is not
    // taken for one ahead of the clock.
    now = laterCheck;
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    now += 3600000;
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

// The settings file is written by hand with a last run the clock has not reached. Such an entry
// must not block the schedule until its date, and yet must stop the very run it names.
void TestSchedulerComponent::lastRunAheadOfTheClock_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("lastRun");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("nextShutdown");
    QTest::addColumn<QString>("logged");

    // The clock ran a day ahead when the daily run was made: today's run
    // still comes.
    QTest::newRow("daily, a day ahead") << "1,0,1,0,2017-04-01 10:30,0,0,\"\""
                                        << "2017-05-02 10:30"
                                        << "PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"
                                        << "2017-05-01 10:30"
                                        << "the clock ran ahead when it was made";
    // 10:31 is not a minute this schedule runs in, so the entry does not name the coming run,
    // which is made.
    QTest::newRow("once, a minute after its run") << "1,0,0,0,2017-05-01 10:30,0,0,\"\""
                                                  << "2017-05-01 10:31"
                                                  << "PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"
                                                  << "2017-05-01 10:30"
                                                  << "the clock ran ahead when it was made";
    // Set back a minute after the run: the stored run is the next one, and
    // is not made again.
    QTest::newRow("daily, the clock set back over its run") << "1,0,1,0,2017-04-01 10:30,0,0,\"\""
                                                            << "2017-05-01 10:30"
                                                            << "FOUND_NO_ACTION"
                                                            << "2017-05-02 10:30"
                                                            << "it is not made again";
}

// A stored last run later than the clock is logged once; it stops no run
// that lies before it unless it is the next run itself.
void TestSchedulerComponent::lastRunAheadOfTheClock()
{
    QFETCH(QString, record);
    QFETCH(QString, lastRun);
    QFETCH(QString, check);
    QFETCH(QString, nextShutdown);
    QFETCH(QString, logged);

    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    // No scheduler has run yet, so the directory of the settings file may not exist.
    QVERIFY(QDir().mkpath(
        QFileInfo(QString::fromStdString(SchedulerComponent::settingFilePath())).absolutePath()));
    QFile file(QString::fromStdString(SchedulerComponent::settingFilePath()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[SCHEDULER]\nVERSION=1.0.0\nPRE_SHUTDOWN_WARNING_SECONDS=30\nSCHEDULE_DATA={" +
                record + "}\nLAST_RUN_DATA={1," + lastRun + "}\n")
                   .toUtf8());
    file.close();
    setNow(10, 28, 10);
    start();
    setNow(10, 29, 0);
    QCOMPARE(ask("CHECK_ACTION"), check);
    QCOMPARE(ask("GET_NEXT_SHUTDOWN_INFO"),
             QString("RES_GET_NEXT_SHUTDOWN_INFO{0}{%1}").arg(nextShutdown));
    setNow(10, 30, 0);
    // A second check, so that the count below shows the message is not repeated.
    ask("CHECK_ACTION");
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    const QStringList ahead = warnings.filter("lies ahead of the clock");
    QCOMPARE(ahead.size(), 1);
    QVERIFY2(ahead.first().contains(logged), qPrintable(ahead.first()));
}

// Listed when loaded shortly after midnight, a daily run of 23:59 is still
// there after the clock is set back over midnight.
void TestSchedulerComponent::stepBackOverMidnight()
{
    ownSteadyClock();
    setNow(0, 2, 0, 2);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(30)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,1,0,2017-04-01 23:59,0,0,\"\""), 1LL);
    // The schedule was set at 00:02 on 05-02, when 05-01 lay in the past. The wall now stands at
    // 23:57 on 05-01, and today's 23:59 has to be in the list.
    now -= 5 * 60000; // 05-01 23:57
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    clearSent();
    QTRY_VERIFY(postedDelay("CHECK_ACTION") >= 0);
    // Once the step is taken the minute check is posted afresh. From 23:57:00 it comes at
    // 23:58:00, looks at 23:59 and posts the warning for 23:58:30, 30 s later.
    pass(postedDelay("CHECK_ACTION")); // 23:58
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
    QCOMPARE(postedDelay("WARN_SHUTDOWN(1)"), 30000LL);
}

// The clock stands at 05-02 10:30:30 before the step. Back by 86400 s it shows 05-01 10:30:30,
// just after a daily run, so the 05-02 run is due again. Back by 86340 s it shows 05-01 10:31:30:
// the step is shorter than a day, and the next run is that of 05-03.
void TestSchedulerComponent::stepBackOverTheRepetition_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("backSeconds");
    QTest::addColumn<QString>("nextShutdown"); // empty: none
    QTest::addColumn<QString>("logged");

    // The last run, Tuesday 2017-05-02 10:30, was made 30 s before the step.
    const QString made = "is taken as made at ";
    const QString kept = "it is not made again";
    QTest::newRow("daily, back a day: the next day's run comes")
        << "1,0,1,0,2017-04-01 10:30,0,0,\"\"" << 86400 << "2017-05-02 10:30"
        << made + "2017-05-01 10:30";
    QTest::newRow("daily, back a minute less than a day: kept")
        << "1,0,1,0,2017-04-01 10:30,0,0,\"\"" << 86340 << "2017-05-03 10:30" << kept;
    // Weekday bits 3 are Monday 1 and Tuesday 2, so this schedule has a run one day before its
    // last. With 2, Tuesday alone, the one before is a week back and a step of a day does not
    // reach it.
    QTest::newRow("weekly on Monday and Tuesday, back a day")
        << "1,0,2,3,2017-04-01 10:30,0,0,\"\"" << 86400 << "2017-05-02 10:30"
        << made + "2017-05-01 10:30";
    QTest::newRow("weekly on Tuesday, back a day: kept")
        << "1,0,2,2,2017-04-01 10:30,0,0,\"\"" << 86400 << "2017-05-09 10:30" << kept;
    QTest::newRow("monthly, back the 30 days of April")
        << "1,0,3,0,2017-04-02 10:30,0,0,\"\"" << 30 * 86400 << "2017-05-02 10:30"
        << made + "2017-04-02 10:30";
    QTest::newRow("once, back a day: kept")
        << "1,0,0,0,2017-05-02 10:30,0,0,\"\"" << 86400 << QString() << kept;
}

// A step back at least as long as the schedule repeats in: the stored last
// run, made before it, names the run that was due then, and the run of the
// same minute after the step is made. A shorter step keeps it, so it is not
// made twice.
void TestSchedulerComponent::stepBackOverTheRepetition()
{
    QFETCH(QString, record);
    QFETCH(int, backSeconds);
    QFETCH(QString, nextShutdown);
    QFETCH(QString, logged);

    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(("[SCHEDULER]\nVERSION=1.0.0\nPRE_SHUTDOWN_WARNING_SECONDS=30\nSCHEDULE_DATA={" +
                record + "}\nLAST_RUN_DATA={1,2017-05-02 10:30}\n")
                   .toUtf8());
    file.close();
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    ownSteadyClock();
    setNow(10, 30, 30, 2);
    start();
    // The steady clock stays where it is, so the whole difference is taken as a step of the wall
    // clock.
    now -= backSeconds * 1000LL;
    clearSent();
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    // Acted on once it holds: the minute check is armed again.
    QTRY_COMPARE(sent("RetarderController").filter("CHECK_ACTION").size(), 1);
    QCOMPARE(ask("GET_NEXT_SHUTDOWN_INFO"),
             "RES_GET_NEXT_SHUTDOWN_INFO{0}" +
                 (nextShutdown.isEmpty() ? QString() : "{" + nextShutdown + "}"));
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    const QStringList lastRun = warnings.filter("last run");
    // The message tells which of the two ways was taken, and it must come once.
    QCOMPARE(lastRun.size(), 1);
    QVERIFY2(lastRun.first().contains(logged), qPrintable(lastRun.first()));
    if (logged.startsWith("is taken")) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The last 16 characters of the message are the date and time the run is now taken to have
        // been made at. The file must hold the same, or a restart would bring the old entry back.
        QVERIFY(file.readAll().contains("LAST_RUN_DATA={1," + logged.right(16).toUtf8() + "}"));
    }
}

// made is the id whose run is carried out. A shutdown wins over a self test even if it is set
// after the self test was announced; between two shutdowns in these rows, the one with id 1 runs.
void TestSchedulerComponent::runsAtOneInstant_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("first");  // schedule 1
    QTest::addColumn<QString>("second"); // schedule 2
    QTest::addColumn<long long>("checkAt");
    QTest::addColumn<long long>("secondSetAt"); // 0: before the check
    QTest::addColumn<long long>("runAt");
    QTest::addColumn<int>("made");
    QTest::addColumn<QString>("logged");

    // Europe/Berlin, 2027-03-28: 02:30 does not exist, and runs at 03:00.
    QTest::newRow("two shutdowns on one spring instant")
        << QByteArray("Europe/Berlin") << "0,0,0,0,2027-03-28 03:00,0,0,\"\""
        << "0,0,0,0,2027-03-28 02:30,0,0,\"\"" << utcMs("2027-03-28 00:59:00") << 0LL
        << utcMs("2027-03-28 01:00:00") << 1
        << "schedule 2 runs with schedule 1 at 2027-03-28 03:00";
    QTest::newRow("a self test at a shutdown's minute")
        << QByteArray("UTC") << "0,1,0,0,2017-05-01 10:30,0,0,\"\""
        << "0,0,0,0,2017-05-01 10:30,0,0,\"\"" << utcMs("2017-05-01 10:29:00") << 0LL
        << utcMs("2017-05-01 10:30:00") << 2
        << "schedule 1 runs with schedule 2 at 2017-05-01 10:30";
    QTest::newRow("a shutdown set at an announced one's minute")
        << QByteArray("UTC") << "0,0,0,0,2017-05-01 10:30,0,0,\"\""
        << "0,0,0,0,2017-05-01 10:30,0,0,\"\"" << utcMs("2017-05-01 10:29:00")
        << utcMs("2017-05-01 10:29:10") << utcMs("2017-05-01 10:30:00") << 1
        << "schedule 2 runs with schedule 1 at 2017-05-01 10:30";
    QTest::newRow("a shutdown set at an announced self test's minute")
        << QByteArray("UTC") << "0,1,0,0,2017-05-01 10:30,0,0,\"\""
        << "0,0,0,0,2017-05-01 10:30,0,0,\"\"" << utcMs("2017-05-01 10:29:00")
        << utcMs("2017-05-01 10:29:10") << utcMs("2017-05-01 10:30:00") << 2
        << "schedule 1 runs with schedule 2 at 2017-05-01 10:30";
}

// Two schedules whose runs fall on one instant give one run, a shutdown
// rather than a self test; the agent's log says so, and the other counts as
// made with it: the clock set back over the instant brings neither again.
void TestSchedulerComponent::runsAtOneInstant()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(long long, checkAt);
    QFETCH(long long, secondSetAt);
    QFETCH(long long, runAt);
    QFETCH(int, made);
    QFETCH(QString, logged);

    const LocalZone local(zone.constData());
    QStringList warnings;
    capturedWarnings = &warnings;
    previousHandler = qInstallMessageHandler(captureWarnings);
    now = checkAt - 30000;
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(45)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    // SET_SCHEDULE accepts a second schedule on the same minute; CHECK_SCHEDULE is the command
    // that reports such a clash. So the scheduler itself has to settle it.
    QCOMPARE(setSchedule(first), 1LL);
    if (secondSetAt == 0)
        QCOMPARE(setSchedule(second), 2LL);
    now = checkAt;
    QVERIFY(ask("CHECK_ACTION").startsWith("PUBLISHED_WARN_SHUTDOWN_COMMAND"));
    if (secondSetAt != 0) {
        now = secondSetAt;
        QCOMPARE(setSchedule(second), 2LL);
    }
    // The ids are 1 and 2, so 3 less the one gives the other.
    const int other = 3 - made;
    now = runAt - 45000;
    // The joined schedule has no run of its own: neither its warning nor its execution finds
    // anything. In the last row this also shows that the announced self test was withdrawn.
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(other)), QString("NOT_FOUND{%1}").arg(other));
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(made)),
             QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{%1}").arg(made));
    now = runAt;
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(other)), QString("NOT_FOUND{%1}").arg(other));
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(made)),
             QString("SCHEDULE_EXECUTED{%1}").arg(made));
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(0,0)"});
    QVERIFY(sent("UPSController").isEmpty());
    QCOMPARE(sent("EventLogComponent").filter(QRegularExpression("^EVENTLOG\\(200[2-4],")).size(),
             1);

    // Back to the first check, which looks at the same instant. Both schedules must be on record
    // as made, or the one that merely joined would be announced now.
    now = checkAt;
    QCOMPARE(ask("CHECK_ACTION"), QString("FOUND_NO_ACTION"));
    qInstallMessageHandler(previousHandler);
    capturedWarnings = nullptr;
    QCOMPARE(warnings.filter("runs with"), QStringList{logged});
}

// The schedule whose run the other joined is erased before it: the other's
// run comes on its own, warned with the time that is left.
void TestSchedulerComponent::runWithAnErasedOneStillComes()
{
    setNow(10, 28, 30);
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(45)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\""), 1LL);
    // Start-up after 5 minutes marks this schedule: the shutdown sent at the end tells whose run
    // it was.
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 10:30,1,5,\"\""), 2LL);
    setNow(10, 29, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{1}"));
    setNow(10, 29, 5);
    clearSent();
    QCOMPARE(ask("ERASE_SCHEDULE(1)"), QString("RES_ERASE_SCHEDULE{0}"));
    // Erasing schedule 1 takes its run away, and schedule 2 gets one of its own. At 10:29:05 the
    // warning for 10:30 less 45 s is 10 s off.
    QCOMPARE(postedDelay("WARN_SHUTDOWN(2)"), 10000LL);
    setNow(10, 29, 15);
    // The old wait of schedule 1 still comes. SCHEDULE_DB_ERROR says the schedule itself is gone,
    // while NOT_FOUND elsewhere means it has no announced run.
    QCOMPARE(ask("WARN_SHUTDOWN(1)"), QString("SCHEDULE_DB_ERROR{1}"));
    QCOMPARE(ask("WARN_SHUTDOWN(2)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{2}"));
    setNow(10, 30, 0);
    QCOMPARE(ask("EXEC_SCHEDULE(2)"), QString("SCHEDULE_EXECUTED{2}"));
    QCOMPARE(sent("ShtdnController"), QStringList{"EXEC_SCHEDULE_SHUTDOWN(1,5)"});
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(45)"});
}

void TestSchedulerComponent::shutdownCancelsPendingRuns()
{
    start();
    const long long id = setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\"");
    const long long test = setSchedule("0,1,0,0,2017-05-01 10:31,0,0,\"\"");
    // The warning time is the default 600 s, so the check of 10:20 announces 10:30 and the check
    // of 10:21 announces 10:31. Of the two, the shutdown is also warned of.
    setNow(10, 20, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(id));
    setNow(10, 21, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(test));
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(id)),
             QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{%1}").arg(id));

    // Two arguments, two meanings: 1 leaves the announced runs alone, 0 drops them.
    QCOMPARE(ask("NOTIFY_SHUTDOWN(1)"), QString("RES_NOTIFY_SHUTDOWN{PASSED}"));
    clearSent();
    QCOMPARE(ask("NOTIFY_SHUTDOWN(0)"), QString("RES_NOTIFY_SHUTDOWN{ERASED}"));
    // The warning that was given is closed; the self test was never warned.
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(2012,\"2017-05-01 10:30\")"});
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)"});
    clearSent();
    setNow(10, 30, 0);
    // The waits already posted cannot be called back. They are answered with NOT_FOUND and have no
    // effect.
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(id)), QString("NOT_FOUND{%1}").arg(id));
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(test)), QString("NOT_FOUND{%1}").arg(test));
    QVERIFY(sent("ShtdnController").isEmpty());
    QVERIFY(sent("UPSController").isEmpty());
    QVERIFY(sent("EventLogComponent").isEmpty());
}

void TestSchedulerComponent::shutdownWinsOverSelfTest()
{
    start();
    // The self test is stored first, so it is its kind and not its place that makes it lose.
    const long long test = setSchedule("0,1,0,0,2017-05-01 10:30,0,0,\"\"");
    const long long id = setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\"");
    setSchedule("0,1,0,0,2017-05-01 10:40,0,0,\"\"");
    setNow(10, 20, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(id));
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(test)), QString("NOT_FOUND{%1}").arg(test));

    // A self test runs without a warning and records no event of its own.
    setNow(10, 30, 0);
    clearSent();
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{3}"));
    // A self test passes through the same commands as a shutdown, including the warning step,
    // which sends nothing to the tray or the event log.
    QCOMPARE(ask("WARN_SHUTDOWN(3)"), QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{3}"));
    setNow(10, 40, 0);
    QCOMPARE(ask("EXEC_SCHEDULE(3)"), QString("SCHEDULE_EXECUTED{3}"));
    QCOMPARE(sent("UPSController"), QStringList{"EXEC_SELF_TEST(\"\")"});
    QVERIFY(sent("TrayIconController").isEmpty());
    QVERIFY(sent("EventLogComponent").isEmpty());
}

void TestSchedulerComponent::changedScheduleDropsItsRun()
{
    start();
    const long long id = setSchedule("0,0,0,0,2017-05-01 10:30,0,0,\"\"");
    const long long other = setSchedule("0,0,0,0,2017-05-01 10:40,0,0,\"\"");
    setNow(10, 20, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(id));
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(id)),
             QString("PUBLISHED_EXEC_SCHEDULE_COMMAND{%1}").arg(id));
    clearSent();
    const long long changed = setSchedule(QString("%1,0,0,0,2017-05-01 11:30,0,0,\"\"").arg(id));
    // The changed schedule gets a new id, so waits that still name the old one cannot start the
    // new run.
    QVERIFY(changed > id);
    // The warned run will not come: ended as a cancelled shutdown is.
    QCOMPARE(sent("EventLogComponent"), (QStringList{"EVENTLOG(2012,\"2017-05-01 10:30\")",
                                                     "EVENTLOG(1029,\"2017-05-01 11:30\")"}));
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(-1)"});
    clearSent();
    // Both late waits come to nothing, each at its own point: the warning does not find the
    // schedule, the execution does not find a run.
    QCOMPARE(ask(QString("WARN_SHUTDOWN(%1)").arg(id)), QString("SCHEDULE_DB_ERROR{%1}").arg(id));
    QCOMPARE(ask(QString("EXEC_SCHEDULE(%1)").arg(id)), QString("NOT_FOUND{%1}").arg(id));
    QVERIFY(sent("ShtdnController").isEmpty());

    // Erased while announced, not yet warned: nothing to end.
    setNow(10, 30, 0);
    QCOMPARE(ask("CHECK_ACTION"), QString("PUBLISHED_WARN_SHUTDOWN_COMMAND{%1}").arg(other));
    clearSent();
    QCOMPARE(ask(QString("ERASE_SCHEDULE(%1)").arg(other)), QString("RES_ERASE_SCHEDULE{0}"));
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(1032,\"2017-05-01 10:40\")"});
    QVERIFY(sent("TrayIconController").isEmpty());
}

// A schedule may have 30 excepted dates (-4 beyond that), and the store holds 50 schedules (-1
// beyond that). The refused record uses up no id: the 50 accepted ones have ids 1 to 50.
void TestSchedulerComponent::limits()
{
    start();
    QStringList thirtyOne;
    for (int d = 1; d <= 31; ++d)
        thirtyOne << QString("2018-01-%1").arg(d, 2, 10, QChar('0'));
    const QString tooMany = "0,0,1,0,2017-05-01 10:30,0,0,\"" + thirtyOne.join(',') + "\"";
    QCOMPARE(ask("SET_SCHEDULE(" + tooMany + ")"), QString("RES_SET_SCHEDULE{-4}"));
    thirtyOne.removeLast();
    QVERIFY(setSchedule("0,0,1,0,2017-05-01 10:30,0,0,\"" + thirtyOne.join(',') + "\"") != 0);

    // Forty-nine self tests at 00:01 to 00:49, which with the daily shutdown before them make
    // fifty.
    for (int i = 1; i < 50; ++i)
        QVERIFY(setSchedule(QString("0,1,0,0,2017-06-01 %1:%2,0,0,\"\"")
                                .arg(i / 60, 2, 10, QChar('0'))
                                .arg(i % 60, 2, 10, QChar('0'))) != 0);
    QCOMPARE(ask("SET_SCHEDULE(0,1,0,0,2017-06-02 10:00,0,0,\"\"))"),
             QString("RES_SET_SCHEDULE{-1}"));
    QCOMPARE(ask("CHECK_SCHEDULE(0,1,0,0,2017-06-02 10:00,0,0,\"\"))"),
             QString("RES_CHECK_SCHEDULE{-1}"));
    // Changing one of the fifty takes its place.
    QCOMPARE(ask("SET_SCHEDULE(7,1,0,0,2017-06-02 10:00,0,0,\"\"))"),
             QString("RES_SET_SCHEDULE{0}{51}"));
    QVERIFY(ask("GET_SCHEDULE(7)") == "RES_GET_SCHEDULE{-1}");
}

// The stored shutdown holds 12:00 to 13:00. -2 means a run in the same minute, -3 one inside the
// start-up period, which a daily schedule can hit on that one day; excepting the day clears it. A
// record with the stored id is not compared with itself.
void TestSchedulerComponent::checkSchedule_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("reply");

    QTest::newRow("free") << "0,1,0,0,2017-05-01 13:01,0,0,\"\""
                          << "RES_CHECK_SCHEDULE{0}";
    QTest::newRow("same minute") << "0,1,0,0,2017-05-01 12:00,0,0,\"\""
                                 << "RES_CHECK_SCHEDULE{-2}";
    QTest::newRow("itself") << "1,0,0,0,2017-05-01 12:00,1,60,\"\""
                            << "RES_CHECK_SCHEDULE{0}";
    QTest::newRow("in the start-up period") << "0,1,0,0,2017-05-01 12:45,0,0,\"\""
                                            << "RES_CHECK_SCHEDULE{-3}";
    QTest::newRow("daily over the period") << "0,1,1,0,2000-01-01 12:59,0,0,\"\""
                                           << "RES_CHECK_SCHEDULE{-3}";
    QTest::newRow("daily, that day excepted") << "0,1,1,0,2000-01-01 12:59,0,0,\"2017-05-01\""
                                              << "RES_CHECK_SCHEDULE{0}";
    QTest::newRow("unreadable") << "0,1,0,0,2017-05-01 12:61,0,0,\"\""
                                << "PARSE_ERROR";
}

void TestSchedulerComponent::checkSchedule()
{
    QFETCH(QString, record);
    QFETCH(QString, reply);

    start();
    QCOMPARE(setSchedule("0,0,0,0,2017-05-01 12:00,1,60,\"\""), 1LL);
    QCOMPARE(ask("CHECK_SCHEDULE(" + record + ")"), reply);
    // A check changes nothing: the list still holds just the stored schedule.
    QCOMPARE(ask("GET_SCHEDULE_LIST"),
             QString("RES_GET_SCHEDULE_LIST{0}{1,0,0,0,2017-05-01 12:00,1,60,\"\"}"));
}

void TestSchedulerComponent::shutwarn_data()
{
    QTest::addColumn<long long>("seconds");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stored");
    // Whether the change is saved and logged (1017): only a value that
    // differs from the one in force.
    QTest::addColumn<bool>("logged");

    QTest::newRow("accepted") << 300LL << 0 << 300 << true;
    QTest::newRow("zero") << 0LL << 0 << 0 << true;
    QTest::newRow("upper limit, the value held") << 600LL << 0 << 600 << false;
    QTest::newRow("too long") << 700LL << -1 << 600 << false;
    QTest::newRow("negative") << -1LL << -1 << 600 << false;
    QTest::newRow("low 32 bits in range") << 4294967396LL << -1 << 600 << false;
}

void TestSchedulerComponent::shutwarn()
{
    QFETCH(long long, seconds);
    QFETCH(int, result);
    QFETCH(int, stored);
    QFETCH(bool, logged);

    start();
    clearSent();
    QCOMPARE(ask(QString("SET_SCHEDULE_SHUTWARN(%1)").arg(seconds)),
             QString("RES_SET_SCHEDULE_SHUTWARN{%1}").arg(result));
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"), QString("RES_GET_SCHEDULE_SHUTWARN{0}{%1}").arg(stored));
    QCOMPARE(ask("GET_SCHEDULE_DEFAULT_SHUTWARN"),
             QString("RES_GET_SCHEDULE_DEFAULT_SHUTWARN{0}{600}"));
    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    QCOMPARE(QFile::exists(path), logged);
    QCOMPARE(sent("EventLogComponent"),
             logged ? QStringList{QString("EVENTLOG(1017,\"%1\")").arg(seconds)} : QStringList());
    // The value in force again is no change either: the file stays as it was.
    const QDateTime written = QFileInfo(path).lastModified();
    clearSent();
    QCOMPARE(ask(QString("SET_SCHEDULE_SHUTWARN(%1)").arg(stored)),
             QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    QCOMPARE(sent("EventLogComponent"), QStringList());
    QCOMPARE(QFile::exists(path), logged);
    QCOMPARE(QFileInfo(path).lastModified(), written);
}

void TestSchedulerComponent::eraseAndGet()
{
    start();
    const long long id = setSchedule("0,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05\"");
    clearSent();
    QCOMPARE(ask("GET_SCHEDULE(" + QString::number(id) + ")"),
             QString("RES_GET_SCHEDULE{0}{1,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05\"}"));
    // An unknown id is answered with -1 and logs nothing. The event of a real deletion, 1034 for a
    // weekly schedule, describes the schedule that was erased.
    QCOMPARE(ask("ERASE_SCHEDULE(9)"), QString("RES_ERASE_SCHEDULE{-1}"));
    QVERIFY(sent("EventLogComponent").isEmpty());
    QCOMPARE(ask("ERASE_SCHEDULE(1)"), QString("RES_ERASE_SCHEDULE{0}"));
    QCOMPARE(sent("EventLogComponent"), QStringList{"EVENTLOG(1034,\"mon fri 22:30\")"});
    QCOMPARE(ask("GET_SCHEDULE(1)"), QString("RES_GET_SCHEDULE{-1}"));
    QCOMPARE(ask("GET_SCHEDULE_LIST"), QString("RES_GET_SCHEDULE_LIST{0}"));
}

void TestSchedulerComponent::searchAndNextShutdown()
{
    start();
    setSchedule("0,1,1,0,2000-01-01 08:00,0,0,\"\"");
    // A self test does not count as a shutdown, so the answer holds no entry.
    QCOMPARE(ask("GET_NEXT_SHUTDOWN_INFO"), QString("RES_GET_NEXT_SHUTDOWN_INFO{0}"));
    setSchedule("0,0,0,0,2017-05-02 22:00,1,600,\"\"");
    setSchedule("0,0,0,0,2017-05-01 23:00,0,0,\"\"");
    QCOMPARE(ask("GET_NEXT_SHUTDOWN_INFO"),
             QString("RES_GET_NEXT_SHUTDOWN_INFO{0}{2017-05-01 23:00}"));
    // The 23:00 run has passed. The next one starts up again 600 minutes after 22:00, and this
    // time, 08:00 on the next day, is given as a second value.
    setNow(23, 0, 30);
    QCOMPARE(ask("GET_NEXT_SHUTDOWN_INFO"),
             QString("RES_GET_NEXT_SHUTDOWN_INFO{0}{2017-05-02 22:00,2017-05-03 08:00}"));
    // Both ends of the range count. The entries are grouped by schedule in stored order and not
    // sorted by time: both self tests come before the shutdown that lies between them.
    QCOMPARE(ask("SEARCH_SCHEDULE(2017-05-02 08:00,2017-05-03 08:00)"),
             QString("RES_SEARCH_SCHEDULE{0}{1,1,2017-05-02 08:00,0,0}{1,1,2017-05-03 08:00,0,0}"
                     "{2,0,2017-05-02 22:00,1,600}"));
    QCOMPARE(ask("SEARCH_SCHEDULE(2017-05-02 08:00;2017-05-03 08:00)"), QString("PARSE_ERROR"));
}

void TestSchedulerComponent::settingsRoundTrip()
{
    start();
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(120)"), QString("RES_SET_SCHEDULE_SHUTWARN{0}"));
    setSchedule("0,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05,2017-05-19\"");
    setSchedule("0,1,3,0,2017-05-31 08:00,0,0,\"\"");
    setSchedule("0,0,0,0,2017-05-01 09:01,0,0,\"\"");
    // Erasing the second leaves ids 1, 3 and 4. They are numbered anew when loaded, in stored
    // order, as 1, 2 and 3.
    ask("ERASE_SCHEDULE(2)");
    setSchedule("0,1,1,0,2017-05-01 07:00,0,0,\"\"");
    // The old scheduler must have finished with the settings file before the new one reads it.
    scheduler.reset();

    Schedule::m_StaticID = 0;
    clearSent();
    start();
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"), QString("RES_GET_SCHEDULE_SHUTWARN{0}{120}"));
    QCOMPARE(ask("GET_SCHEDULE_LIST"),
             QString("RES_GET_SCHEDULE_LIST{0}"
                     "{1,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05,2017-05-19\"}"
                     "{2,0,0,0,2017-05-01 09:01,0,0,\"\"}{3,1,1,0,2017-05-01 07:00,0,0,\"\"}"));
    // The run at 09:01 is 60 s away and within the 120 s warning: announced at
    // start-up by the immediate check.
    QVERIFY(sent("RetarderController").contains(retard(60000, "EXEC_SCHEDULE(2)")));
    QCOMPARE(sent("TrayIconController"), QStringList{"NOTIFY_SCHEDULE_SHUTDOWN_WARNING(60)"});
}

void TestSchedulerComponent::badRecordSkippedAndKept()
{
    // Of these records the ones with ids 5 and 8 can be used. The others have a minute of 61, an
    // impossible excepted date, an unknown type 2, weekday bits above 127, or a start-up far out
    // of range. One bad record must not cost the good ones.
    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    const QByteArray content = "[SCHEDULER]\nVERSION=1.0.0\nPRE_SHUTDOWN_WARNING_SECONDS=300\n"
                               "SCHEDULE_DATA={5,0,0,0,2017-05-02 10:00,0,0,\"\"}"
                               "{6,0,0,0,2017-05-02 10:61,0,0,\"\"}"
                               "{7,1,1,0,2017-05-02 11:00,0,0,\"2017-02-30\"}"
                               // Numbers no console sends: skipped alike.
                               "{9,2,0,0,2017-05-02 13:00,0,0,\"\"}"
                               "{10,0,2,128,2017-05-02 13:00,0,0,\"\"}"
                               "{11,0,0,0,2017-05-02 14:00,1,2147483647,\"\"}"
                               "{8,1,0,0,2017-05-02 12:00,0,0,\"\"}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    start();
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"), QString("RES_GET_SCHEDULE_SHUTWARN{0}{300}"));
    QCOMPARE(ask("GET_SCHEDULE_LIST"), QString("RES_GET_SCHEDULE_LIST{0}"
                                               "{1,0,0,0,2017-05-02 10:00,0,0,\"\"}"
                                               "{2,1,0,0,2017-05-02 12:00,0,0,\"\"}"));
    // The first change saves the settings, which would lose the skipped records. So the file is
    // first copied aside, byte for byte, as it was found.
    QCOMPARE(ask("ERASE_SCHEDULE(1)"), QString("RES_ERASE_SCHEDULE{0}"));
    QFile aside(path + ".unread");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), content);
    aside.close();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("SCHEDULE_DATA={2,1,0,0,2017-05-02 12:00,0,0,\"\"}"));

    // A clean load is saved over without another copy.
    scheduler.reset();
    start();
    // This save finds nothing that was skipped on loading, so no second copy may appear under the
    // next name.
    ask("SET_SCHEDULE_SHUTWARN(200)");
    QVERIFY(!QFile::exists(path + ".unread.1"));
}

void TestSchedulerComponent::fileThatFailsToLoadIsKept_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a directory takes the file's place

    QTest::newRow("key before the first section")
        << QByteArray("SCHEDULE_DATA={5,0,0,0,2017-05-02 10:00,0,0,\"\"}\n[SCHEDULER]\n"
                      "VERSION=1.0.0\n");
    QTest::newRow("directory") << QByteArray();
}

// A file the INI reader refuses as a whole is never saved over: neither a
// change nor the save at the end replaces it, and no backup is made of it.
// Changes that could not be saved are refused, not answered as done.
void TestSchedulerComponent::fileThatFailsToLoadIsKept()
{
    QFETCH(QByteArray, content);

    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    // mkpath on the file's own path puts a directory where the file should be, so it can neither
    // be read nor replaced.
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    start();
    // Asked before the change and compared after it: the refused value must not stay in force in
    // memory either.
    const QString warningBefore = ask("GET_SCHEDULE_SHUTWARN");
    QCOMPARE(ask("SET_SCHEDULE(0,0,0,0,2017-05-03 10:00,0,0,\"\")"),
             QString("RES_SET_SCHEDULE{-5}"));
    QCOMPARE(ask("SET_SCHEDULE_SHUTWARN(200)"), QString("RES_SET_SCHEDULE_SHUTWARN{-1}"));
    QCOMPARE(ask("GET_SCHEDULE_LIST"), QString("RES_GET_SCHEDULE_LIST{0}"));
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"), warningBefore);
    // The scheduler saves when it ends; the checks below show that this save too leaves the
    // unreadable file alone.
    scheduler.reset();

    if (content.isEmpty()) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QVERIFY(!QFile::exists(path + ".back"));
    QVERIFY(!QFile::exists(path + ".unread"));
}

// A missing file is written once, whole: no empty file and no empty backup.
void TestSchedulerComponent::missingFileSavedWhole()
{
    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    start();
    QVERIFY(setSchedule("0,0,0,0,2017-05-03 10:00,0,0,\"\"") > 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("SCHEDULE_DATA={1,0,0,0,2017-05-03 10:00,0,0,\"\"}"));
    QVERIFY(!QFile::exists(path + ".back"));
}

// A number out of range is moved to the nearest limit, 600 or 0, and the schedules are still read.
// A value that is no number gives the default 600 and the schedules are not loaded. Whenever
// something in the file was not taken as it stood, a copy of it is kept.
void TestSchedulerComponent::warningTimeInFile_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("shutwarn");
    QTest::addColumn<bool>("schedulesLoaded");
    QTest::addColumn<bool>("keptAside");

    QTest::newRow("in range") << QByteArray("45") << 45 << true << false;
    QTest::newRow("too long, clamped") << QByteArray("700") << 600 << true << true;
    QTest::newRow("negative, clamped") << QByteArray("-5") << 0 << true << true;
    QTest::newRow("not a number") << QByteArray("ten") << 600 << false << true;
}

void TestSchedulerComponent::warningTimeInFile()
{
    QFETCH(QByteArray, value);
    QFETCH(int, shutwarn);
    QFETCH(bool, schedulesLoaded);
    QFETCH(bool, keptAside);

    const QString path = QString::fromStdString(SchedulerComponent::settingFilePath());
    const QByteArray content = "[SCHEDULER]\nPRE_SHUTDOWN_WARNING_SECONDS=" + value +
                               "\nSCHEDULE_DATA={5,0,0,0,2017-05-02 10:00,0,0,\"\"}\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    start();
    QCOMPARE(ask("GET_SCHEDULE_SHUTWARN"),
             QString("RES_GET_SCHEDULE_SHUTWARN{0}{%1}").arg(shutwarn));
    // Id 1 is the loaded schedule, since ids from the file are given anew.
    QCOMPARE(ask("GET_SCHEDULE(1)") != "RES_GET_SCHEDULE{-1}", schedulesLoaded);
    scheduler.reset(); // saves
    QCOMPARE(QFile::exists(path + ".unread"), keptAside);
    if (keptAside) {
        QFile aside(path + ".unread");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
    }
}

// UNKNOWN_COMMAND is for a name the scheduler does not know, however long it is; PARSE_ERROR is
// for a name that cannot be read, or for arguments that do not fit.
void TestSchedulerComponent::commandErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");

    QTest::newRow("unknown") << "GET_SCHEDULES"
                             << "UNKNOWN_COMMAND";
    QTest::newRow("no name") << "(1)"
                             << "PARSE_ERROR";
    QTest::newRow("long name") << QString(5000, 'A') << "UNKNOWN_COMMAND";
    QTest::newRow("id missing") << "GET_SCHEDULE()"
                                << "PARSE_ERROR";
    QTest::newRow("record missing") << "SET_SCHEDULE()"
                                    << "PARSE_ERROR";
    QTest::newRow("list unquoted") << "SET_SCHEDULE(0,0,0,0,2017-05-01 10:00,0,0,2017-06-01)"
                                   << "PARSE_ERROR";
    QTest::newRow("shutwarn text") << "SET_SCHEDULE_SHUTWARN(\"5\")"
                                   << "PARSE_ERROR";
    QTest::newRow("notify without number") << "NOTIFY_SHUTDOWN"
                                           << "PARSE_ERROR";
}

void TestSchedulerComponent::commandErrors()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);

    start();
    QCOMPARE(ask(command), reply);
    // A further command after the error shows that the scheduler still answers and that the failed
    // one stored nothing.
    QCOMPARE(ask("GET_SCHEDULE_LIST"), QString("RES_GET_SCHEDULE_LIST{0}"));
}

// An application object without a GUI is needed here: several tests wait for things that happen
// while the event loop runs.
QTEST_GUILESS_MAIN(TestSchedulerComponent)
#include "tst_schedulercomponent.moc"
