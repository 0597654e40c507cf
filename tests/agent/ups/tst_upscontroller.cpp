/*
 * Drives a UPSController with text messages over a Communication bus, on top of a fake UPS library
 * and between scripted peers that stand in for the components it talks to. A test acts through the
 * bus or a setter, then checks the texts the peers recorded, the fake library's call log, the ini
 * files on disk or a getter. Opening a UPS runs on its own thread, so its outcome is awaited by
 * polling the event loop, and the fake's state is changed under its mutex once a UPS is open.
 * init() builds the bus, peers and a manual clock but no controller, because the controller reads
 * its files and tries to open a UPS as soon as it is constructed. A test therefore prepares the
 * fake unit and the ini files first and calls start() or startConnected() afterwards.
 */
#include "BusTestComponents.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "FakeUtLibrary.h"
#include "FaultyRename.h"
#include "GatedFsync.h"
#include "IniFileWriter.h"
#include "MessageGrammar.h"
#include "UPSController.h"
#include "UPSStopOrder.h"
#include "UpsLayerFixture.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using UpsLayerFixture::RO;
using UpsLayerFixture::RW;

namespace {

// The default search kind (1, no serial port listed) tries the USB devices.
const std::string kPort = "USB1";
// The "COM:" prefix matters: standardUps() uses it to decide which of the fake's device lists the
// port goes into.
const std::string kComPort = "COM:/dev/ttyS0";
// Has to agree with kPort and with the fake unit's model: the text is model and port, joined by a
// slash. Changing kPort alone breaks the comparisons in openEvents() and reopenDuringFailure().
const QString kDetail = "UPS(UPS700/USB1)";
// Upper bound in milliseconds for waiting on other threads. The polling waits end as soon as their
// condition holds, so a passing test does not spend this time.
constexpr int kWait = 5000;

// Shorthand for the one shared instance. It lives longer than a test, which is why init() resets
// it before anything else.
FakeUtLibrary &fake()
{
    return FakeUtLibrary::instance();
}

// A bus peer that records what reaches it and answers from a script.
class Peer : public Receivable
{
public:
    using Answer = std::function<std::string(const std::string &)>;

    // With no answer function the peer replies "ACK" to everything.
    Peer(Connector *bus, const std::string &name, Answer answer = nullptr)
        : bus(bus), address(busAddress(name)), answer(std::move(answer))
    {
        // From here on the bus can deliver to this object through a raw pointer, so a peer must
        // stay at one address for as long as it is connected.
        bus->connect(address, this);
    }
    // Disconnecting goes through the stored bus pointer, so each peer has to be destroyed before
    // the bus. cleanup() keeps that order.
    ~Peer() override { bus->disconnect(address, this); }

    // The text is recorded before the answer function runs, so a message counts as received
    // whatever the answer does. The list has no lock: deliveries have to come on the thread that
    // reads it.
    CommunicationData receive(CommunicationData message) override
    {
        received << QString::fromStdString(message.getMessage());
        return CommunicationData(answer ? answer(message.getMessage()) : std::string("ACK"));
    }

    // Hands over everything recorded since the previous take() and leaves the list empty, so that
    // the next comparison sees only what a later step caused.
    QStringList take()
    {
        QStringList taken;
        taken.swap(received);
        return taken;
    }

    Connector *bus;
    Address address;
    // Looked up at each message, so a test may replace it; a script that should cover the
    // controller's construction has to be in place before start().
    Answer answer;
    // In order of arrival, since construction or the last take(). Tests read it directly when
    // earlier messages should still count.
    QStringList received;
};

// Plays the timer service. Creating an action yields the handle 7, which is why the expected timer
// messages and RECORD_DATA_LOG(7) carry that number.
std::string timerAnswer(const std::string &message)
{
    // Searching backwards from position 0 can match only at position 0, so this is a "starts with"
    // test that does not scan the rest of the text.
    if (message.rfind("CREATE_TIMER_ACTION(", 0) == 0)
        return "7";
    return "SUCCESSFUL";
}

// The ids of the EVENTLOG texts among the messages, in order.
QList<int> eventIds(const QStringList &messages)
{
    // Messages without an event are skipped, so the result may be shorter than the input.
    QList<int> ids;
    // Not anchored, so it also finds an event wrapped in another message:
    // SET_RETARD(EventLogComponent,0,"EVENTLOG(2001, ...") yields 2001. The comma is required, so
    // an event needs a second argument to be counted.
    const QRegularExpression pattern(QStringLiteral("EVENTLOG\\((\\d+),"));
    for (const QString &message : messages) {
        const QRegularExpressionMatch match = pattern.match(message);
        if (match.hasMatch())
            ids << match.captured(1).toInt();
    }
    return ids;
}

// Uses the directory CommonDirUtils reports, so that the helpers below and the controller meet on
// the same files.
QString iniPath(const std::string &file)
{
    return QString::fromStdString(
        CommonDirUtils::instance()->concatPath(CommonDirUtils::instance()->getIniDir(), file));
}

// Replaces the whole file with a single section; keys from an earlier call are gone. An empty map
// leaves just the section header. The map hands out its keys sorted, so the lines do not follow
// the order of the initialiser.
void writeIni(const std::string &file, const QString &section, const QMap<QString, QString> &keys)
{
    QFile out(iniPath(file));
    // On failure this returns from the helper only. The test is marked as failed, but its caller
    // runs on.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString text = "[" + section + "]\n";
    for (auto it = keys.begin(); it != keys.end(); ++it)
        text += it.key() + "=" + it.value() + "\n";
    out.write(text.toUtf8());
}

// The value of a key as the file holds it; a null string when it is missing.
QString iniValue(const std::string &file, const QString &key)
{
    QFile in(iniPath(file));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    // Section headers are not looked at: the first line that begins with the key counts, whichever
    // section it is in.
    for (const QString &line : QString::fromUtf8(in.readAll()).split('\n')) {
        // The "=" belongs to the test so that a key does not match a longer key starting with the
        // same letters.
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1).trimmed();
    }
    // Null and empty strings compare equal in Qt, so an expectation of "" accepts a key without a
    // value as well as an absent key.
    return QString();
}

// Agent copy equal to the standard unit's settings.
QMap<QString, QString> matchingData()
{
    // synchronisation() overrides single entries of this map, so a row differs from the unit in
    // just the keys it names. A change to the standard unit's settings has to be repeated here, or
    // unrelated rows start to synchronise.
    return {{"SET_DATA_BUZZER", "2"},
            {"SET_DATA_BATTERY_LIFE_TEST", "1"},
            {"SET_DATA_OUTPUT_VOLTAGE", "100"},
            {"SET_DATA_INPUT_SENSITIVITY", "1"},
            {"SET_DATA_AUTO_REBOOT", "1"},
            {"SET_DATA_DELAY_START", "10"},
            {"SET_DATA_REBOOT_BATTERY_LEVEL", "0"},
            {"SET_DATA_ON_A_DELAY", "60"},
            {"SET_DATA_ON_B_DELAY", "60"},
            {"SET_DATA_ON_C_DELAY", "60"},
            {"SET_DATA_COLD_START", "1"}};
}

} // namespace

// Qt Test runs the private slots by name. A slot ending in _data fills the table for the slot it
// is named after, initTestCase() runs once at the start, and init() and cleanup() run around every
// single row, so each row gets its own bus, peers and controller.
class TestUpsController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void periodicChains_data();
    void periodicChains();
    void synchronisationRestsDuringShutdown();
    void repliesWithoutUps_data();
    void repliesWithoutUps();
    void deleteAllDataLogNotifiesOnce();
    void unreadableTimerHandle();
    void openEvents_data();
    void openEvents();
    void reopenDuringFailure_data();
    void reopenDuringFailure();
    void notifyShutdownWhileOpeningClosesOnResult();
    void portAcceptance_data();
    void portAcceptance();
    void refusedPortIsClosedWithoutEvent();
    void comPortThatWorkedIsRemembered();
    void identifierIsStoredOnlyWithASerialNumberOfItsForm_data();
    void identifierIsStoredOnlyWithASerialNumberOfItsForm();
    void synchronisation_data();
    void synchronisation();
    void upsWithoutSerialSynchronisesFromSecondConnection();
    void syncOnQuery();
    void shutdownOrders_data();
    void shutdownOrders();
    void dataLogPeriodFollowsPowerSource();
    void selfTestEvaluation_data();
    void selfTestEvaluation();
    void trayRepliesWithUps_data();
    void trayRepliesWithUps();
    void remoteAgentReplyCarriesQuotedModel();
    void writerEvents_data();
    void writerEvents();
    void searchComSplitting_data();
    void searchComSplitting();
    void comSearchHandOff();
    void settingWhoseQueuedSaveFailsIsPutBack_data();
    void settingWhoseQueuedSaveFailsIsPutBack();
    void storedSearchKindIsClamped_data();
    void storedSearchKindIsClamped();
    void dataLogTermTakesEffectOnceOnTheDisk_data();
    void dataLogTermTakesEffectOnceOnTheDisk();
    void clampedDataLogTermIsLoggedBeforeItTrims();
    void dataLogNoticesGoToTheEventLog();
    void noOpenAttemptAfterTerm();
    void destroyedWhileOpenThreadIsStuck();

private:
    void start();
    void startConnected();
    std::string send(const std::string &message);
    // Events the controller sent straight to the event log. Those it routed through the retarder
    // are in retardedEvents(); the tests check the two apart because the route is part of the
    // expected behaviour.
    QList<int> directEvents() { return eventIds(eventLog->received); }
    QList<int> retardedEvents();
    FakeUpsUnit &standardUps(const std::string &device = kPort);

    // Holds the ini and data files of all tests; the directory is deleted together with the test
    // object.
    QTemporaryDir m_root;
    // Declared ahead of the peers and the controller: members are destroyed in reverse order, so
    // the bus goes after its users even if cleanup() did not run.
    std::unique_ptr<Communication> bus;
    std::unique_ptr<Peer> retarder, timer, eventLog, login, tray, outputLog;
    // Shared with the controller. Tests step it with advance() to get past the reopening guard
    // without waiting in real time.
    std::shared_ptr<ManualClock> clock;
    // Empty until start(), and empty again in a test that destroys the controller itself.
    std::unique_ptr<UPSController> controller;
};

void TestUpsController::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Set once, ahead of the first init(), which already asks CommonDirUtils for its directories.
    qputenv("VYX_ROOT", m_root.path().toUtf8());
}

void TestUpsController::init()
{
    // Drops the units, results and call hook of the previous test, before a new controller could
    // meet them.
    fake().reset();
    // Settings and data from the previous test go; the debug log stays open.
    QDir(QString::fromStdString(CommonDirUtils::instance()->getIniDir())).removeRecursively();
    QDir(QString::fromStdString(CommonDirUtils::instance()->getDataDir())).removeRecursively();
    // The results are ignored on purpose: the two calls bring back the directories just removed.
    // writeIni() opens its file without creating a folder for it.
    CommonDirUtils::instance()->getIniDir();
    CommonDirUtils::instance()->getDataDir();
    bus = std::make_unique<Communication>();
    // Receives the SET_RETARD posts and merely records them; nothing is delivered later. The
    // periodic chains therefore stand still, and a test sends OBSERVE_UPS_STATUS or
    // SYNC_UPS_SETTING itself when it wants the next step.
    retarder = std::make_unique<Peer>(bus.get(), "RetarderController",
                                      [](const std::string &) { return "OK"; });
    timer = std::make_unique<Peer>(bus.get(), "TimerController", timerAnswer);
    // The controller's event texts end here, answered as successfully logged. A test that has to
    // look at something at the moment of an event replaces this answer.
    eventLog = std::make_unique<Peer>(bus.get(), "EventLogComponent",
                                      [](const std::string &) { return "RES_EVENTLOG{0}"; });
    login = std::make_unique<Peer>(bus.get(), "LoginController");
    tray = std::make_unique<Peer>(bus.get(), "TrayIconController");
    outputLog = std::make_unique<Peer>(bus.get(), "OutputLogController");
    // Time stands still until a test advances it, which makes the edge of the reopening guard
    // exact to the millisecond.
    clock = std::make_shared<ManualClock>();
}

// Runs after a failed test too, at whatever point it stopped, so it relies on nothing the test
// did.
void TestUpsController::cleanup()
{
    // A test may have failed before start() or may have destroyed the controller itself.
    if (controller) {
        // Ends the controller while the bus and the peers are still there. Some tests have called
        // Term() already, so a repeated call must be harmless.
        controller->Term();
        controller.reset();
    }
    // Peers disconnect in their destructors, so they all go before the bus.
    outputLog.reset();
    tray.reset();
    login.reset();
    eventLog.reset();
    timer.reset();
    retarder.reset();
    bus.reset();
}

// Puts one standard unit at the given port and lists it so that a search can find it. The
// reference points into the fake: it may be changed freely before start(), but needs the fake's
// mutex once other threads may read it.
FakeUpsUnit &TestUpsController::standardUps(const std::string &device)
{
    std::lock_guard<std::recursive_mutex> lock(fake().mutex);
    const bool serial = device.rfind("COM:", 0) == 0;
    // A port appears in the automatic list and in the list of its own kind, while the other kind's
    // list is emptied. "COM:/dev/ttyS0" is thus found by an automatic or a COM search, but not by
    // a USB search.
    fake().deviceLists[UPS_DEVICE_AUTO] = device;
    fake().deviceLists[UPS_DEVICE_COM_ONLY] = serial ? device : "";
    fake().deviceLists[UPS_DEVICE_USB_ONLY] = serial ? "" : device;
    return UpsLayerFixture::standardUnit(device);
}

// Construction is the whole start: it reads the ini files, posts the periodic messages and makes
// the first attempt to open a UPS. Files, fake unit, hooks and replaced answers have to be ready
// before this call.
void TestUpsController::start()
{
    controller = std::make_unique<UPSController>(bus.get(), nullptr, clock);
}

void TestUpsController::startConnected()
{
    start();
    // The poll runs the event loop, which the open thread's result needs in order to be handled.
    // NOTIFY_UPS_CONNECT_INFO(1) marks that point. A timeout returns from this helper only, so the
    // calling test goes on and fails further down.
    QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
}

// Calls the controller synchronously, so its direct effects can be checked as soon as this
// returns. A message without a reply gives an empty text, while a failed bus call gives "Error",
// so the two cannot be mixed up.
std::string TestUpsController::send(const std::string &message)
{
    CommunicationData reply;
    if (bus->call(busAddress("Tester"), busAddress("UPSController"), CommunicationData(message),
                  &reply) < 0)
        return "Error";
    return reply.getMessage();
}

// Looks only at posts for the event log with a delay of 0; an event posted with another delay
// would not be counted. The list of received messages is left as it is.
QList<int> TestUpsController::retardedEvents()
{
    QStringList toEventLog;
    for (const QString &message : retarder->received) {
        if (message.startsWith("SET_RETARD(EventLogComponent,0,"))
            toEventLog << message;
    }
    return eventIds(toEventLog);
}

void TestUpsController::periodicChains_data()
{
    QTest::addColumn<QString>("observeSetting");
    QTest::addColumn<QString>("observePost");
    // The null setting leaves UPSParam.ini unwritten, so this row shows the built-in period of
    // 2000.
    QTest::newRow("defaults") << QString()
                              << "SET_RETARD(UPSController,2000,\"OBSERVE_UPS_STATUS\")";
    QTest::newRow("period from UPSParam.ini")
        << "500"
        << "SET_RETARD(UPSController,500,\"OBSERVE_UPS_STATUS\")";
}

void TestUpsController::periodicChains()
{
    QFETCH(QString, observeSetting);
    QFETCH(QString, observePost);
    if (!observeSetting.isNull())
        writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_OBSERVE_TIMER_VALUE", observeSetting}});
    start();

    // The whole list is compared, so this also fixes the order and rules out further posts at
    // start.
    QCOMPARE(retarder->take(),
             QStringList({observePost, "SET_RETARD(UPSController,1800000,\"SYNC_UPS_SETTING\")"}));
    // The 7 in the second message was read from the reply to the first, see timerAnswer().
    QCOMPARE(timer->take(),
             QStringList({"CREATE_TIMER_ACTION(UPSController,60000,\"RECORD_DATA_LOG\",\"\")",
                          "START_TIMER_ACTION(7)"}));

    // Each observation posts the next one and tells login and tray where the UPS stands.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(send("OBSERVE_UPS_STATUS"), std::string());
        QCOMPARE(retarder->take(), QStringList({observePost}));
        QCOMPARE(login->take(), QStringList({"NOTIFY_UPS_CONNECT_INFO(0)"}));
        QCOMPARE(tray->take(), QStringList({"NOTIFY_UPS_STATUS_FOR_TRAYICON(1)"}));
    }
    // With no UPS identified, a synchronisation only posts itself again.
    QCOMPARE(send("SYNC_UPS_SETTING"), std::string());
    QCOMPARE(retarder->take(),
             QStringList({"SET_RETARD(UPSController,1800000,\"SYNC_UPS_SETTING\")"}));
    // Running without any UPS is no event in itself.
    QVERIFY(eventLog->received.isEmpty());
}

void TestUpsController::synchronisationRestsDuringShutdown()
{
    start();
    // Removes the posts made at start, so that the check below sees only what the synchronisation
    // message causes.
    retarder->take();
    QCOMPARE(send("NOTIFY_SHUTDOWN(0)"), std::string("RES_NOTIFY_SHUTDOWN{0}"));
    // A post made before the shutdown can still arrive during it. It must not post a successor, so
    // the chain ends here.
    QCOMPARE(send("SYNC_UPS_SETTING"), std::string());
    QVERIFY(retarder->take().isEmpty());

    QCOMPARE(send("NOTIFY_SHUTDOWN(1)"), std::string("RES_NOTIFY_SHUTDOWN{0}"));
    // No post is left that could carry the chain on, so the end of the shutdown has to start it
    // again by itself.
    QVERIFY(retarder->take().contains("SET_RETARD(UPSController,1800000,\"SYNC_UPS_SETTING\")"));
    QVERIFY(eventLog->received.isEmpty()); // no UPS was open: no communication error
    // Shows that the chain is really running again, and not just posted once.
    QCOMPARE(send("SYNC_UPS_SETTING"), std::string());
    QVERIFY(retarder->take().contains("SET_RETARD(UPSController,1800000,\"SYNC_UPS_SETTING\")"));
}

// In these replies a first field of 0 means the request was carried out and -1 that it was refused
// or failed. Commands that arrive as timer or retarder messages answer with an empty text.
void TestUpsController::repliesWithoutUps_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::newRow("tray events") << "GET_UPS_EVENT"
                                 << "RES_GET_UPS_EVENT{0}{1}";
    QTest::newRow("tray events with ()") << "GET_UPS_EVENT()"
                                         << "RES_GET_UPS_EVENT{0}{1}";
    QTest::newRow("tray battery") << "GET_UPS_INFO_FOR_TRAYICON()"
                                  << "RES_GET_UPS_INFO_FOR_TRAYICON{0}{-1,-1}";
    QTest::newRow("remote agent") << "GET_UPS_INFO_FOR_REMOTE_AGENT()"
                                  << "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{-1}";
    // The second field of 0 tells that no shutdown order is under way at a UPS;
    // shutdownOrders_data() has the rows where it is 1.
    QTest::newRow("order without UPS") << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(30,-1,-1)"
                                       << "RES_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN{-1}{0}";
    // A delay of -1 means "leave this outlet alone", so success is reported even though there is
    // no UPS to receive an order.
    QTest::newRow("outlet delay -1 is skipped") << "EXEC_UPS_OUTLET_B_SHUTDOWN(-1)"
                                                << "RES_EXEC_UPS_OUTLET_B_SHUTDOWN{0}";
    QTest::newRow("exec time") << "SET_SHUTDOWN_EXEC_TIME(-1)"
                               << "RES_SET_SHUTDOWN_EXEC_TIME{0}";
    QTest::newRow("search kind") << "GET_COMSEARCH_TYPE"
                                 << "RES_GET_COMSEARCH_TYPE{0}{1}";
    // 0 to 2 are the kinds accepted over the bus. A value outside is refused here, whereas one
    // found in the ini file is clamped, see storedSearchKindIsClamped().
    QTest::newRow("kind 2") << "SET_COMSEARCH_TYPE(2)"
                            << "RES_SET_COMSEARCH_TYPE{0}";
    QTest::newRow("kind 3 refused") << "SET_COMSEARCH_TYPE(3)"
                                    << "RES_SET_COMSEARCH_TYPE{-1}";
    QTest::newRow("negative kind refused") << "SET_COMSEARCH_TYPE(-1)"
                                           << "RES_SET_COMSEARCH_TYPE{-1}";
    QTest::newRow("record") << "RECORD_DATA_LOG(7)"
                            << "";
    QTest::newRow("self test check") << "CHECK_UPS_TEST_STATUS(1)"
                                     << "";
    QTest::newRow("unknown") << "NO_SUCH_COMMAND(1)"
                             << "UNKNOWN_COMMAND";
}

void TestUpsController::repliesWithoutUps()
{
    QFETCH(QString, message);
    QFETCH(QString, reply);
    start();
    QCOMPARE(QString::fromStdString(send(message.toStdString())), reply);
    // Whatever the reply, none of these messages may log an event, reach a UPS with a shutdown
    // order or leave a self-test result.
    QVERIFY(eventLog->received.isEmpty());
    QVERIFY(fake().callsStartingWith("Shutdown").empty());
    QCOMPARE(controller->getSelfTestState(), int(UPSController::SELF_TEST_NONE));
}

void TestUpsController::deleteAllDataLogNotifiesOnce()
{
    start();
    retarder->take();
    QCOMPARE(send("DELETE_ALL_DATALOG"), std::string("RES_DELETE_ALL_DATALOG{0}"));
    // Comparing the complete list is what proves the "once": a second notice would make it longer.
    QCOMPARE(retarder->take(),
             QStringList({"SET_RETARD(OutputLogController,0,\"NOTIFY_DELETE_ALL_DATALOG()\")"}));
}

void TestUpsController::unreadableTimerHandle()
{
    // Replaced before start(), because the handle is asked for during construction. The text has
    // no number in it to read a handle from.
    timer->answer = [](const std::string &) { return "FAILED"; };
    start();
    // No handle: nothing else is asked of the timer service, records never start.
    QCOMPARE(timer->take().size(), 1);
    // 0 is the value for "no handle". A plain unsigned conversion of "-1" would wrap round to the
    // largest number and look like a real handle.
    QCOMPARE(UPSController::convTimerHandle("-1"), 0ULL);
    QCOMPARE(UPSController::convTimerHandle("42"), 42ULL);
    // The 0 equals the controller's empty handle, yet the message must not make it start a timer
    // action.
    QCOMPARE(send("RECORD_DATA_LOG(0)"), std::string());
    QVERIFY(timer->take().isEmpty());
}

void TestUpsController::openEvents_data()
{
    QTest::addColumn<int>("abnormalFlags");
    QTest::addColumn<int>("abnormalResult");
    QTest::addColumn<int>("upsStatus");
    QTest::addColumn<QList<int>>("direct");
    QTest::addColumn<QList<int>>("retarded");
    // The open event goes straight to the log, while the event for the state of the mains takes
    // the route through the retarder.
    QTest::newRow("mains present") << 0 << 0 << 0 << QList<int>{1002} << QList<int>{1001};
    QTest::newRow("input failure") << 2 << 0 << 0 << QList<int>{1002} << QList<int>{2001};
    // With the flags unread the state of the mains is unknown, so neither 1001 nor 2001 may be
    // claimed.
    QTest::newRow("flags not read")
        << 0 << int(UT_ERR_NOT_CONNECTED) << 0 << QList<int>{1002} << QList<int>{};
    // The UPS itself reports a communication error: no open events, then 2010.
    QTest::newRow("unusable UPS") << 0 << 0 << int(UPS_STATUS_CONNECTION_ERROR) << QList<int>{2010}
                                  << QList<int>{};
}

void TestUpsController::openEvents()
{
    QFETCH(int, abnormalFlags);
    QFETCH(int, abnormalResult);
    QFETCH(int, upsStatus);
    QFETCH(QList<int>, direct);
    QFETCH(QList<int>, retarded);
    FakeUpsUnit &unit = standardUps();
    unit.abnormal.flag = abnormalFlags;
    // Only the open thread's read fails; the observations on the main thread read.
    unit.abnormalResult = abnormalResult;
    // Taken outside the hook: inside it, currentThread() is whichever thread is making the library
    // call.
    QThread *mainThread = QThread::currentThread();
    // Tells the two readers apart by thread. A read by the open thread leaves the error in place;
    // the first one on the main thread clears it, so that the observations do not take the line
    // for lost.
    fake().onCall = [mainThread](const std::string &call) {
        if (call.rfind("GetUPSAbnormalStatus", 0) == 0 && QThread::currentThread() == mainThread) {
            std::lock_guard<std::recursive_mutex> lock(fake().mutex);
            fake().unit(kPort).abnormalResult = 0;
        }
    };
    unit.status.upsStatus = static_cast<UPS_STATUS>(upsStatus);
    start();
    // Every row expects at least one direct event, so this wait suits the successful and the
    // failing open alike.
    QTRY_VERIFY_WITH_TIMEOUT(!directEvents().isEmpty(), kWait);
    QTest::qWait(50); // a slot still queued would add events
    QCOMPARE(directEvents(), direct);
    QCOMPARE(retardedEvents(), retarded);
    // A first event of 1002 stands for a UPS that stayed open and was announced to the login
    // component. In the other row the handle must have been given back.
    if (direct.first() == 1002) {
        QVERIFY(eventLog->received.first().contains("\"" + kDetail + "\""));
        QVERIFY(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"));
    } else {
        QCOMPARE(fake().openHandles(), 0);
    }
}

// A reopen while mains stays off: after a lost line or a finished shutdown
// the failure goes on and is not logged again; after a failed OS shutdown,
// with the computer still running, every cause the UPS still shows is
// logged again, so that it starts the next shutdown.
void TestUpsController::reopenDuringFailure_data()
{
    // How the line went away: "lost" (a failed read), "lost in shutdown"
    // (the same while a sequence runs), "finished" (the sequence ended and
    // let the UPS go), "OS failed" (the same after a failed OS shutdown).
    QTest::addColumn<QString>("away");
    QTest::addColumn<unsigned>("flags");
    // Taken on by loseLine(), after the loss has been noticed. A row that ends the line by a
    // shutdown reopens with the first flags, so both columns have to be equal there.
    QTest::addColumn<unsigned>("flagsAtReopen");
    QTest::addColumn<QList<int>>("events"); // written after the first observation
    // The two wider masks contain the mains bit as well: 0x6 is 0x2 with 0x4, and 0x8002 is 0x2
    // with 0x8000. In every row the mains failure is thus present together with any other cause.
    const unsigned acFail = 0x2, batteryLow = 0x6, overTemperature = 0x8002;
    QTest::newRow("line lost") << "lost" << acFail << acFail << QList<int>({2010, 1002});
    QTest::newRow("shutdown finished")
        << "finished" << acFail << acFail << QList<int>({2010, 1002});
    // No 2010 in these rows: after a failed OS shutdown the UPS is let go without a communication
    // error. The 2001 is sent directly here, not through the retarder as on the first connection.
    QTest::newRow("OS shutdown failed")
        << "OS failed" << acFail << acFail << QList<int>({1002, 2001});
    QTest::newRow("OS shutdown failed, battery low")
        << "OS failed" << batteryLow << batteryLow << QList<int>({1002, 2001, 3001});
    QTest::newRow("battery low, line lost in shutdown")
        << "lost in shutdown" << batteryLow << batteryLow << QList<int>({2010, 1002});
    QTest::newRow("battery low, shutdown finished")
        << "finished" << batteryLow << batteryLow << QList<int>({2010, 1002});
    QTest::newRow("fault, line lost in shutdown")
        << "lost in shutdown" << overTemperature << overTemperature << QList<int>({2010, 1002});
    QTest::newRow("fault, shutdown finished")
        << "finished" << overTemperature << overTemperature << QList<int>({2010, 1002});
    QTest::newRow("fault, OS shutdown failed")
        << "OS failed" << overTemperature << overTemperature << QList<int>({1002, 2001, 3019});
    // The one row whose flags change while the line is away. 0x2 was told before and stays silent;
    // 0x4 is new and brings 3001.
    QTest::newRow("battery low rose while the line was away")
        << "lost" << acFail << batteryLow << QList<int>({2010, 1002, 3001});
}

void TestUpsController::reopenDuringFailure()
{
    QFETCH(QString, away);
    QFETCH(unsigned, flags);
    QFETCH(unsigned, flagsAtReopen);
    QFETCH(QList<int>, events);
    FakeUpsUnit &unit = standardUps();
    unit.abnormal.flag = flags;
    // The test plays the shutdown sequence through this object; the controller looks at it to
    // learn how the sequence stands or ended.
    const auto stopOrder = std::make_shared<UPSStopOrder>();
    startConnected();
    controller->shareStopOrder(stopOrder);
    // The first connection reports the failure, so that the reopenings below have something they
    // could wrongly repeat.
    QCOMPARE(retardedEvents(), QList<int>({2001}));
    // The event text is itself a quoted argument of the post, so its own quotes have to arrive
    // escaped with a backslash.
    QCOMPARE(retarder->received.filter("EVENTLOG(2001").first(),
             "SET_RETARD(EventLogComponent,0,\"EVENTLOG(2001, \\\"" + kDetail + "\\\")\")");
    // The causes beside the mains failure are told by the first observation.
    send("OBSERVE_UPS_STATUS");

    eventLog->take();
    retarder->take();
    // One failed status read is enough for the controller to give up the line. The result goes
    // back to 0 at once so that the next open succeeds, and the flags change under the same lock,
    // so the reopening thread cannot see one without the other. The mutex is not held across
    // send().
    const auto loseLine = [&] {
        fake().mutex.lock();
        unit.statusResult = -1;
        fake().mutex.unlock();
        send("OBSERVE_UPS_STATUS");
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        unit.statusResult = 0;
        unit.abnormal.flag = flagsAtReopen;
    };
    // The first observation starts the open thread. Clearing the login peer beforehand is
    // essential: the notice of the previous connection would otherwise end the wait at once.
    const auto reopen = [&] {
        login->take();
        send("OBSERVE_UPS_STATUS");
        QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
        // Two observations of the open UPS.
        send("OBSERVE_UPS_STATUS");
        send("OBSERVE_UPS_STATUS");
    };
    if (away == "finished" || away == "OS failed") {
        // The shutdown has ended: the UPS is closed, and 2010 raised unless
        // the OS shutdown failed.
        stopOrder->sequenceEnded(away == "OS failed" ? UPSStopOrder::Ending::Failed
                                                     : UPSStopOrder::Ending::Finished);
        QCOMPARE(send("NOTIFY_SHUTDOWN(1)"), std::string("RES_NOTIFY_SHUTDOWN{0}"));
        // eventLog was emptied just before the line went away, so this list holds nothing but the
        // outcome of the shutdown.
        QCOMPARE(directEvents(), away == "OS failed" ? QList<int>() : QList<int>({2010}));
        QCOMPARE(fake().openHandles(), 0);
        QVERIFY(login->received.endsWith("NOTIFY_UPS_CONNECT_INFO(0)"));
        // No reopening for 20 s, then the next observation opens again.
        fake().takeCalls();
        // Stops one millisecond short of the guard, where an observation must not open. The single
        // millisecond added below reaches the limit exactly, and that has to be enough.
        clock->advance(UPSController::REOPEN_GUARD_MS - 1);
        send("OBSERVE_UPS_STATUS");
        QVERIFY(fake().callsStartingWith("OpenConnection").empty());
        clock->advance(1);
    } else {
        if (away == "lost in shutdown") {
            // The order object has to know of the running sequence before the notice arrives, as
            // it would in a real shutdown.
            stopOrder->sequenceStarted();
            QCOMPARE(send("NOTIFY_SHUTDOWN(0)"), std::string("RES_NOTIFY_SHUTDOWN{0}"));
        }
        loseLine();
        QCOMPARE(directEvents(), QList<int>({2010}));
    }
    reopen();
    // Nothing was taken from the log since the line went away, so the 2010 of the loss leads this
    // list in the rows that have one.
    QCOMPARE(directEvents(), events);
    QCOMPARE(retardedEvents(), QList<int>());

    // Reported again once only: the next loss and reopen tell nothing new.
    eventLog->take();
    // The same flags are still set, so a cause forgotten at the second loss would show up as an
    // extra event here.
    loseLine();
    reopen();
    QCOMPARE(directEvents(), QList<int>({2010, 1002}));
    QCOMPARE(retardedEvents(), QList<int>());
}

void TestUpsController::notifyShutdownWhileOpeningClosesOnResult()
{
    standardUps();
    QSemaphore release;
    // Keeps the open thread inside OpenConnection until the test lets it go, which pins the notice
    // below to the middle of an attempt.
    fake().onCall = [&release](const std::string &call) {
        if (call.rfind("OpenConnection", 0) == 0)
            release.acquire();
    };
    start();
    // Answered while the open thread is still blocked, so handling the notice must not wait for
    // that thread.
    QCOMPARE(send("NOTIFY_SHUTDOWN(1)"), std::string("RES_NOTIFY_SHUTDOWN{0}"));
    QVERIFY(eventLog->received.isEmpty()); // the thread's result closes
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fake().callsStartingWith("CloseConnection").empty(), kWait);
    QTest::qWait(50);
    // The open did succeed, but its result came after the end of the shutdown: the handle is
    // closed again, without an event and without a connection being announced.
    QCOMPARE(fake().openHandles(), 0);
    QVERIFY(eventLog->received.isEmpty());
    QVERIFY(!login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"));
}

void TestUpsController::portAcceptance_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("searchCom");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0: USB") << "0"
                            << ""
                            << "USB1" << true;
    QTest::newRow("0: COM refused") << "0"
                                    << "COM:/dev/ttyS0"
                                    << "COM:/dev/ttyS0" << false;
    // Accepted although kind 0 refuses COM ports, so a lower-case "com" inside a path does not
    // make a port one of them.
    QTest::newRow("0: lower-case com") << "0"
                                       << ""
                                       << "/dev/com1" << true;
    QTest::newRow("1: USB") << "1"
                            << ""
                            << "USB1" << true;
    // The list is split at commas and the whole entry is compared; the port stands second here to
    // show that later entries count too.
    QTest::newRow("1: listed COM") << "1"
                                   << "COM:/dev/ttyS1,COM:/dev/ttyS0"
                                   << "COM:/dev/ttyS0" << true;
    QTest::newRow("1: unlisted COM") << "1"
                                     << "COM:/dev/ttyS1"
                                     << "COM:/dev/ttyS0" << false;
    QTest::newRow("2: any COM") << "2"
                                << ""
                                << "COM:/dev/ttyS0" << true;
    // Under kind 2 a COM port passes even with an empty list. The stored 3 is brought down to 2
    // and behaves the same.
    QTest::newRow("stored 3 reads as 2") << "3"
                                         << ""
                                         << "COM:/dev/ttyS0" << true;
    QTest::newRow("empty kind reads 0") << ""
                                        << ""
                                        << "COM:/dev/ttyS0" << false;
}

void TestUpsController::portAcceptance()
{
    QFETCH(QString, kind);
    QFETCH(QString, searchCom);
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    // Both keys are written in every row. An empty value is not the same as an absent key: an
    // empty kind reads as 0, while the default without the key is 1.
    writeIni("UPSParam.ini", "UPS_PARAM",
             {{"PARAM_DATA_COMSEARCH_TYPE", kind}, {"PARAM_SEARCH_COM", searchCom}});
    start();
    QCOMPARE(controller->checkConnectPort(port.toStdString()), accepted);
}

void TestUpsController::refusedPortIsClosedWithoutEvent()
{
    standardUps(kComPort);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_COMSEARCH_TYPE", "2"}});
    start();
    // The kind changes before the open thread's result is handled.
    QCOMPARE(send("SET_COMSEARCH_TYPE(0)"), std::string("RES_SET_COMSEARCH_TYPE{0}"));
    QTRY_VERIFY_WITH_TIMEOUT(!fake().callsStartingWith("CloseConnection").empty(), kWait);
    QTest::qWait(50);
    QCOMPARE(fake().openHandles(), 0);
    QVERIFY(eventLog->received.isEmpty());
    QVERIFY(retardedEvents().isEmpty());
}

void TestUpsController::comPortThatWorkedIsRemembered()
{
    standardUps(kComPort);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_COMSEARCH_TYPE", "2"}});
    startConnected();
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_SEARCH_COM"), QString::fromStdString(kComPort));
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_CONNECT_UPS_SERIAL"), QString("AB1234"));
    // The identifier is the serial number followed directly by the model: AB1234 and UPS700.
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_CONNECT_IDENTIFY"), QString("AB1234UPS700"));
    QVERIFY(eventLog->received.contains("EVENTLOG(1022, \"" + QString::fromStdString(kComPort) +
                                        "\")"));
}

void TestUpsController::identifierIsStoredOnlyWithASerialNumberOfItsForm_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("stored");
    QTest::newRow("one field") << "AB1234" << true;
    // An empty serial number is allowed and stored as such; the identifier then shrinks to the
    // model alone, "UPS700".
    QTest::newRow("no serial number") << "" << true;
    QTest::newRow("two replies read as one") << "AB1234(230.0 230.0 230.0 010 50.0" << false;
    QTest::newRow("longer than the model gives") << QString(64, 'A') << false;
    QTest::newRow("a control character") << "AB12\x01" << false;
}

// What a start and the consoles take for the UPS last connected: a serial
// number the model's table does not allow leaves the stored one as it was.
void TestUpsController::identifierIsStoredOnlyWithASerialNumberOfItsForm()
{
    QFETCH(QString, serial);
    QFETCH(bool, stored);
    FakeUpsUnit &unit = standardUps();
    unit.setKey("SERIAL", RO, serial.toStdString(), UPS_ATTRIBUTE::UPS_VALUE_TEXT, "", 63);
    // Recognisable old values, so that a refused serial number can be told from one that was never
    // looked at.
    writeIni("UPSParam.ini", "UPS_PARAM",
             {{"PARAM_CONNECT_UPS_SERIAL", "OLD1"}, {"PARAM_CONNECT_IDENTIFY", "OLD1UPS700"}});
    // Has to be announced before the connection is made. It also makes the warning compulsory: the
    // test fails if the message does not appear.
    if (!stored)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^UPS serial number .* does not have the form"));
    startConnected();
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_CONNECT_UPS_SERIAL"), stored ? serial : "OLD1");
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_CONNECT_IDENTIFY"),
             stored ? serial + "UPS700" : "OLD1UPS700");
}

void TestUpsController::synchronisation_data()
{
    QTest::addColumn<QString>("priority");    // null: key absent from UPSParam.ini
    QTest::addColumn<QStringList>("changes"); // "KEY=value" over the matching copy, or "fresh"
    QTest::addColumn<QString>("unitChange");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<QStringList>("stored");

    // Start of a write as the fake's call log words it, for instance "SetProperty USB1
    // AUTO_REBOOT=0".
    const QString set = "SetProperty " + QString::fromStdString(kPort) + " ";
    // Without UPSData.ini the agent has nothing of its own to defend, so its copy is filled from
    // the UPS whichever side has priority, with neither a write nor an event.
    QTest::newRow("fresh copy, UPS wins")
        << "0" << QStringList{"fresh"} << "" << QStringList{} << QList<int>{}
        << QStringList{"SET_DATA_DELAY_START=10", "SET_DATA_BUZZER=2", "SET_DATA_ON_C_DELAY=60",
                       "SET_DATA_OUTLET_B="};
    QTest::newRow("fresh copy, agent wins")
        << "1" << QStringList{"fresh"} << "" << QStringList{} << QList<int>{}
        << QStringList{"SET_DATA_OUTPUT_VOLTAGE=100", "SET_DATA_COLD_START=1"};
    // Sensitivity was not changed, but it is written along with the output voltage, directly after
    // it.
    QTest::newRow("agent's output voltage written")
        << "1" << QStringList{"SET_DATA_OUTPUT_VOLTAGE=120"} << ""
        << QStringList{set + "OUTPUT_VOLTAGE=120", set + "INPUT_SENSITIVITY=1"} << QList<int>{1122}
        << QStringList{"SET_DATA_OUTPUT_VOLTAGE=120"};
    // The copy holds the plain number 30 while the UPS is sent three digits, 030. An error from
    // the UPS means the change did not happen, so no event may claim it.
    QTest::newRow("refused write raises no 1122")
        << "1" << QStringList{"SET_DATA_DELAY_START=30"} << "refuse DELAY_START"
        << QStringList{set + "DELAY_START=030"} << QList<int>{} << QStringList{};
    // A text that is not a number is neither sent nor corrected; it stays in the copy as it is.
    QTest::newRow("text not written as 0")
        << "1" << QStringList{"SET_DATA_DELAY_START=abc"} << "" << QStringList{} << QList<int>{}
        << QStringList{"SET_DATA_DELAY_START=abc"};
    // The writes follow the controller's own order, not the order of the changes: AUTO_REBOOT goes
    // ahead of DELAY_START.
    QTest::newRow("empty priority: agent wins")
        << "" << QStringList{"SET_DATA_DELAY_START=30", "SET_DATA_AUTO_REBOOT=0"} << ""
        << QStringList{set + "AUTO_REBOOT=0", set + "DELAY_START=030"} << QList<int>{1122}
        << QStringList{};
    // The event stands for the synchronisation as a whole, not for a key.
    QTest::newRow("UPS wins: one 1123 for two keys")
        << "0" << QStringList{"SET_DATA_DELAY_START=30", "SET_DATA_AUTO_REBOOT=0"} << ""
        << QStringList{} << QList<int>{1123}
        << QStringList{"SET_DATA_DELAY_START=10", "SET_DATA_AUTO_REBOOT=1"};
    QTest::newRow("no buzzer on the UPS: agent's not sent")
        << "1" << QStringList{"SET_DATA_BUZZER=0"} << "no BUZZER" << QStringList{} << QList<int>{}
        << QStringList{"SET_DATA_BUZZER=0"};
    QTest::newRow("no buzzer on the UPS: copy stays empty")
        << "0" << QStringList{"fresh"} << "no BUZZER" << QStringList{} << QList<int>{}
        << QStringList{"SET_DATA_BUZZER=", "SET_DATA_BATTERY_LIFE_TEST=1"};
    QTest::newRow("outlet keys untouched")
        << "0" << QStringList{"SET_DATA_OUTLET_B=0", "SET_DATA_OUTLET_C=1"} << "" << QStringList{}
        << QList<int>{} << QStringList{"SET_DATA_OUTLET_B=0", "SET_DATA_OUTLET_C=1"};
}

void TestUpsController::synchronisation()
{
    QFETCH(QString, priority);
    QFETCH(QStringList, changes);
    QFETCH(QString, unitChange);
    QFETCH(QStringList, writes);
    QFETCH(QList<int>, events);
    QFETCH(QStringList, stored);

    FakeUpsUnit &unit = standardUps();
    if (unitChange == "refuse DELAY_START")
        unit.setResults["DELAY_START"] = UT_ERR_IO;
    // With no access bits and no value the fake treats the property as one this UPS does not have.
    if (unitChange == "no BUZZER")
        unit.setKey("BUZZER", 0, "");
    QMap<QString, QString> param;
    if (!priority.isNull())
        param["PARAM_DATA_SYNC_PRIORITY"] = priority;
    // Written even with no key in it, unlike UPSData.ini below, whose absence is what makes a copy
    // "fresh".
    writeIni("UPSParam.ini", "UPS_PARAM", param);
    QMap<QString, QString> data;
    if (changes != QStringList{"fresh"}) {
        data = matchingData();
        // Only the first "=" separates key and value.
        for (const QString &change : changes)
            data[change.section('=', 0, 0)] = change.section('=', 1);
    }
    if (!data.isEmpty())
        writeIni("UPSData.ini", "UPS_SET_DATA", data);

    // A UPS that differs from the remembered one synchronises at connection.
    startConnected();
    QStringList made;
    for (const std::string &call : fake().callsStartingWith("SetProperty"))
        made << QString::fromStdString(call);
    // Compared without a further wait: the synchronisation has to be complete by the time the
    // connection is announced.
    QCOMPARE(made, writes);
    // The connection brings other events as well; only the two for synchronisation are of
    // interest.
    QList<int> syncEvents;
    for (int id : directEvents()) {
        if (id == 1122 || id == 1123)
            syncEvents << id;
    }
    QCOMPARE(syncEvents, events);
    for (const QString &pair : stored) {
        const QString key = pair.section('=', 0, 0);
        QCOMPARE(iniValue("UPSData.ini", key), pair.section('=', 1));
    }
}

void TestUpsController::upsWithoutSerialSynchronisesFromSecondConnection()
{
    FakeUpsUnit &unit = standardUps();
    unit.setKey("SERIAL", 0, "");
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_SYNC_PRIORITY", "1"}});
    QMap<QString, QString> data = matchingData();
    data["SET_DATA_COLD_START"] = "0";
    writeIni("UPSData.ini", "UPS_SET_DATA", data);
    startConnected();
    // Nothing is written at the first connection, although the copy differs in COLD_START and the
    // agent has priority.
    QVERIFY(fake().callsStartingWith("SetProperty").empty());

    // Serves here as a way to close the UPS. The guard then has to run out before an observation
    // may open it again.
    send("NOTIFY_SHUTDOWN(1)");
    clock->advance(UPSController::REOPEN_GUARD_MS);
    login->take();
    fake().takeCalls();
    send("OBSERVE_UPS_STATUS");
    QTRY_VERIFY_WITH_TIMEOUT(login->received.contains("NOTIFY_UPS_CONNECT_INFO(1)"), kWait);
    // Exactly one write: the other settings agree with the copy and must not be sent.
    QCOMPARE(fake().callsStartingWith("SetProperty"),
             std::vector<std::string>({"SetProperty " + kPort + " COLD_START=0"}));
}

void TestUpsController::syncOnQuery()
{
    standardUps();
    // The same UPS as last time: nothing synchronises at connection.
    writeIni("UPSParam.ini", "UPS_PARAM",
             {{"PARAM_DATA_SYNC_PRIORITY", "0"}, {"PARAM_CONNECT_UPS_SERIAL", "AB1234"}});
    startConnected();
    eventLog->take();

    upsRebootInfo info;
    // The result says whether agent and UPS differed. The first query finds an empty copy and
    // fills it; the second finds both sides equal and returns false.
    QVERIFY(controller->getRebootInfoSync(&info));
    QCOMPARE(info.delayStart, std::string("10"));
    // Filling the copy on a query is logged, unlike filling a fresh copy at connection, see
    // synchronisation_data().
    QCOMPARE(directEvents(), QList<int>({1123}));
    QCOMPARE(iniValue("UPSData.ini", "SET_DATA_DELAY_START"), QString("10"));
    eventLog->take();
    QVERIFY(!controller->getRebootInfoSync(&info));
    QVERIFY(eventLog->received.isEmpty());

    // Agent wins but the UPS refuses: the agent's values, and no 1122.
    controller->setSettingSyncPriority("1");
    controller->setColdStart("0", false);
    {
        // The unit is open by now and may be read by the controller at any time, hence the lock.
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        fake().unit(kPort).setResults["COLD_START"] = UT_ERR_IO;
    }
    std::string coldStart;
    // True because the sides differ, although the write fails. The caller gets the agent's "0",
    // since the agent has priority.
    QVERIFY(controller->getColdStartSync(&coldStart));
    QCOMPARE(coldStart, std::string("0"));
    QVERIFY(eventLog->received.isEmpty());
    // Counts over the whole test: the refused write is not tried again, and the queries with UPS
    // priority wrote nothing.
    QCOMPARE(fake().callsStartingWith("SetProperty").size(), size_t(1));
}

// Arguments of most orders are the delay of the UPS as a whole, then those of outlets B and C,
// with -1 for an outlet to be left out. The schedule order puts a restart flag and a restart time
// in front. Outlet orders, types 5 and 6, go out before the order for the whole UPS.
void TestUpsController::shutdownOrders_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("orders"); // type delay restart
    QTest::addColumn<QString>("reply");
    // Type of the order the fake answers with an error, or -1 when it accepts them all.
    QTest::addColumn<int>("refusedType");

    QTest::newRow("user, delay raised to 12")
        << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(5,-1,-1)" << QStringList{"2 12 0"}
        << "RES_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    // Outlet C asks for 10 and gets 12, so the lower limit holds for outlets too. It is sent ahead
    // of the main order.
    QTest::newRow("AC fail with outlet C")
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(30,-1,10)" << QStringList{"6 12 0", "1 30 0"}
        << "RES_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    QTest::newRow("abnormal with outlet B")
        << "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(60,15,-1)" << QStringList{"5 15 0", "3 60 0"}
        << "RES_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    QTest::newRow("urgency, both outlets") << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(30,30,30)"
                                           << QStringList{"5 30 0", "6 30 0", "1 30 0"}
                                           << "RES_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    // A restart without a time is sent as 1; with a time, as in the next row, that number is sent
    // as it stands. Without the restart flag the order changes from type 4 to type 3.
    QTest::newRow("schedule with restart, no time")
        << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,0,30,-1,-1)" << QStringList{"4 30 1"}
        << "RES_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    QTest::newRow("schedule with restart time")
        << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,90,30,-1,-1)" << QStringList{"4 30 90"}
        << "RES_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    QTest::newRow("schedule without restart")
        << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(0,0,30,-1,-1)" << QStringList{"3 30 0"}
        << "RES_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN{0}" << -1;
    // Too small a delay is raised, but too large a one is passed on and left to the UPS to refuse.
    // With the main order refused nothing is under way, hence {-1}{0}.
    QTest::newRow("delay the UPS cannot take")
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(2000,-1,-1)" << QStringList{"1 2000 0"}
        << "RES_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN{-1}{0}" << -1;
    // The outlet's failure does not hold back the main order. The reply is a failure whose second
    // field of 1 says that the UPS may be counting down.
    QTest::newRow("outlet delay the UPS cannot take")
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(30,2000,-1)" << QStringList{"5 2000 0", "1 30 0"}
        << "RES_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN{-1}{1}" << -1;
    // Only -1 means "skip". Any other negative delay counts as a failure and is not sent, while
    // the main order still goes out.
    QTest::newRow("negative outlet delay")
        << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(30,-5,-1)" << QStringList{"2 30 0"}
        << "RES_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN{-1}{1}" << -1;
    // Written, and no answer came: the UPS may be counting it down.
    QTest::newRow("UPS does not answer the order")
        << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(30,-1,-1)" << QStringList{"2 30 0"}
        << "RES_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN{-1}{1}" << 2;
    QTest::newRow("cancel") << "EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)" << QStringList{"0 0 0"}
                            << "RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN{0}" << -1;
    QTest::newRow("cancel not answered")
        << "EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)" << QStringList{"0 0 0"}
        << "RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN{-1}" << 0;
    QTest::newRow("outlet B order") << "EXEC_UPS_OUTLET_B_SHUTDOWN(0)" << QStringList{"5 12 0"}
                                    << "RES_EXEC_UPS_OUTLET_B_SHUTDOWN{0}" << -1;
    QTest::newRow("outlet C refused") << "EXEC_UPS_OUTLET_C_SHUTDOWN(20)" << QStringList{"6 20 0"}
                                      << "RES_EXEC_UPS_OUTLET_C_SHUTDOWN{-1}" << 6;
}

void TestUpsController::shutdownOrders()
{
    QFETCH(QString, command);
    QFETCH(QStringList, orders);
    QFETCH(QString, reply);
    QFETCH(int, refusedType);
    FakeUpsUnit &unit = standardUps();
    if (refusedType >= 0)
        unit.shutdownResults[refusedType] = UT_ERR_IO;
    startConnected();
    // Leaves only what the command itself causes in the call log.
    fake().takeCalls();

    QCOMPARE(QString::fromStdString(send(command.toStdString())), reply);
    QStringList sent;
    // Cuts "Shutdown USB1 2 12 0" down to "2 12 0", the form used in the table.
    const QString prefix = "Shutdown " + QString::fromStdString(kPort) + " ";
    for (const std::string &call : fake().callsStartingWith("Shutdown"))
        sent << QString::fromStdString(call).mid(prefix.size());
    QCOMPARE(sent, orders);
}

void TestUpsController::dataLogPeriodFollowsPowerSource()
{
    standardUps();
    startConnected();
    // Drops the creation and first start of the timer action.
    timer->take();

    const auto setStatus = [](UPS_STATUS status) {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        fake().unit(kPort).status.upsStatus = status;
    };
    // The period can change only between a stop and a new start, so the order of the three
    // messages counts.
    const QStringList toBattery = {
        "STOP_TIMER_ACTION(7)",
        "UPDATE_ACTION_DATA(7,UPSController,10000,\"RECORD_DATA_LOG\",\"\")",
        "START_TIMER_ACTION(7)"};
    setStatus(UPS_STATUS_BACKUP);
    // The change is noticed by an observation; altering the unit alone sends nothing.
    send("OBSERVE_UPS_STATUS");
    QCOMPARE(timer->take(), toBattery);

    // Every record starts the one-shot action again; the period stays. A load
    // the UPS did not report is recorded as 0.
    {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        UPS_STATUS_SET &status = fake().unit(kPort).status;
        status.outputVoltage = 990;
        status.load = 0x7FFFFFFF;
        status.internalTemperature = 25;
    }
    // Lets the controller see the new values before the record is made. The UPS is still on
    // battery, so no timer message is expected from it.
    send("OBSERVE_UPS_STATUS");
    timer->take();
    QCOMPARE(send("RECORD_DATA_LOG(7)"), std::string());
    QCOMPARE(timer->take(), QStringList({"START_TIMER_ACTION(7)"}));
    const QString headline = QString::fromStdString(send("GET_HEADLINE_DATALOG(5)"));
    QVERIFY2(headline.startsWith("RES_GET_HEADLINE_DATALOG{0}{"), qPrintable(headline));
    QVERIFY2(headline.endsWith(",\"AB1234UPS700\",1000,990,0,0,0,25,30,0,100}"),
             qPrintable(headline));
    // One brace opens the status and one opens a record, so exactly one record exists.
    QCOMPARE(headline.count('{'), 2);
    send("OBSERVE_UPS_STATUS");
    QVERIFY(timer->take().isEmpty());

    setStatus(UPS_STATUS_NORMAL);
    send("OBSERVE_UPS_STATUS");
    QCOMPARE(timer->take(),
             QStringList({"STOP_TIMER_ACTION(7)",
                          "UPDATE_ACTION_DATA(7,UPSController,60000,\"RECORD_DATA_LOG\",\"\")",
                          "START_TIMER_ACTION(7)"}));
}

// The step is the argument of CHECK_UPS_TEST_STATUS: 1 is the first look after a self-test, 2 the
// repeated one.
void TestUpsController::selfTestEvaluation_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("upsStatus");
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("recheck");
    QTest::newRow("passed") << 1 << int(UPS_STATUS_NORMAL) << QList<int>{1005}
                            << int(UPSController::SELF_TEST_PASSED) << false;
    // No verdict yet, so neither an event nor a state; a post with step 2 asks for another look.
    QTest::newRow("still testing: looked at again") << 1 << int(UPS_STATUS_TESTING) << QList<int>{}
                                                    << int(UPSController::SELF_TEST_NONE) << true;
    // The same status that postponed the verdict at step 1 counts as passed at step 2, so the
    // check does not repeat without end.
    QTest::newRow("second look decides") << 2 << int(UPS_STATUS_TESTING) << QList<int>{1005}
                                         << int(UPSController::SELF_TEST_PASSED) << false;
    QTest::newRow("failed") << 1 << int(UPS_STATUS_ABNORMAL) << QList<int>{3011}
                            << int(UPSController::SELF_TEST_FAILED) << false;
}

void TestUpsController::selfTestEvaluation()
{
    QFETCH(int, step);
    QFETCH(int, upsStatus);
    QFETCH(QList<int>, events);
    QFETCH(int, state);
    QFETCH(bool, recheck);
    standardUps();
    startConnected();
    eventLog->take();
    retarder->take();
    {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        fake().unit(kPort).status.upsStatus = static_cast<UPS_STATUS>(upsStatus);
    }
    send("CHECK_UPS_TEST_STATUS(" + std::to_string(step) + ")");
    QCOMPARE(directEvents(), events);
    QCOMPARE(controller->getSelfTestState(), state);
    QCOMPARE(
        retarder->take().contains("SET_RETARD(UPSController,10000,\"CHECK_UPS_TEST_STATUS(2)\")"),
        recheck);
    // The time is set together with a verdict, so it stays empty exactly when the check was
    // postponed.
    QCOMPARE(controller->getSelfTestTime().empty(), recheck);
}

void TestUpsController::trayRepliesWithUps_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("upsStatus");
    QTest::addColumn<uint>("level");
    QTest::addColumn<uint>("minutes");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("selfTest"); // a self-test is evaluated first
    QTest::addColumn<QString>("reply");

    const QString info = "GET_UPS_INFO_FOR_TRAYICON()";
    const QString events = "GET_UPS_EVENT()";
    const int normal = UPS_STATUS_NORMAL;
    // 25 minutes times 60 gives the 1500 in the reply.
    QTest::newRow("battery: remaining minutes as seconds")
        << info << normal << 80u << 25u << 0u << false
        << "RES_GET_UPS_INFO_FOR_TRAYICON{0}{80,1500}";
    QTest::newRow("battery: nothing left")
        << info << normal << 0u << 0u << 0u << false << "RES_GET_UPS_INFO_FOR_TRAYICON{0}{0,0}";
    // The marker for a value not available must become -1; multiplied by 60 like a real number it
    // would turn into nonsense.
    QTest::newRow("battery: invalid markers")
        << info << normal << uint(UT_NOT_AVAILABLE) << uint(UT_NOT_AVAILABLE) << 0u << false
        << "RES_GET_UPS_INFO_FOR_TRAYICON{0}{-1,-1}";
    QTest::newRow("events: on line")
        << events << normal << 100u << 30u << 0u << false << "RES_GET_UPS_EVENT{0}{0}{\"24\"}";
    QTest::newRow("events: on battery") << events << int(UPS_STATUS_BACKUP) << 90u << 20u << 0x2u
                                        << false << "RES_GET_UPS_EVENT{0}{7}{\"16,25\"}";
    QTest::newRow("events: weak battery found by the self-test")
        << events << int(UPS_STATUS_ABNORMAL) << 100u << 30u << 0x10u << true
        << "RES_GET_UPS_EVENT{0}{6}{\"10,11\"}";
    QTest::newRow("events: failed self-test")
        << events << int(UPS_STATUS_ABNORMAL) << 100u << 30u << 0x8u << true
        << "RES_GET_UPS_EVENT{0}{6}{\"13,12\"}";
    // With no flag set there is no code to give, and the reply leaves out the third part
    // altogether rather than sending an empty one.
    QTest::newRow("events: failed self-test without a code")
        << events << int(UPS_STATUS_STANDBY) << 100u << 30u << 0u << true
        << "RES_GET_UPS_EVENT{0}{2}";
}

// The tray's two questions with a UPS connected, answered from what the last
// observation saw (and the last self-test found).
void TestUpsController::trayRepliesWithUps()
{
    QFETCH(QString, command);
    QFETCH(int, upsStatus);
    QFETCH(uint, level);
    QFETCH(uint, minutes);
    QFETCH(uint, flags);
    QFETCH(bool, selfTest);
    QFETCH(QString, reply);

    standardUps();
    startConnected();
    {
        std::lock_guard<std::recursive_mutex> lock(fake().mutex);
        FakeUpsUnit &unit = fake().unit(kPort);
        unit.status.upsStatus = static_cast<UPS_STATUS>(upsStatus);
        unit.status.batteryLevel = level;
        unit.status.remainingTime = minutes;
        unit.abnormal.flag = flags;
    }
    // The replies come from the last observation, so the new values have to be observed before the
    // question is asked.
    send("OBSERVE_UPS_STATUS");
    if (selfTest) {
        // Step 2 gives a verdict straight away, without waiting for another look.
        send("CHECK_UPS_TEST_STATUS(2)");
        QVERIFY(controller->getSelfTestState() == UPSController::SELF_TEST_BATTERY_WEAK ||
                controller->getSelfTestState() == UPSController::SELF_TEST_FAILED);
    }
    QCOMPARE(QString::fromStdString(send(command.toStdString())), reply);
}

void TestUpsController::remoteAgentReplyCarriesQuotedModel()
{
    FakeUpsUnit &unit = standardUps();
    // The model as the UPS gives it is UPS "7"\x, with both characters that have a meaning inside
    // a quoted argument.
    unit.setKey("MODEL", RO, "UPS \"7\"\\x");
    startConnected();
    const std::string reply = send("GET_UPS_INFO_FOR_REMOTE_AGENT()");
    // Parse() takes a pointer to a writable cursor, so it works on a copy and the reply itself
    // stays unchanged.
    std::string copy = reply;
    char *cursor = &copy[0];
    parameter values[DISPATCH_MAX_VALUES];
    // Room for the texts taken out of the reply. Together they cannot be longer than the reply
    // they come from, plus the final zero.
    std::string area(reply.size() + 1, '\0');
    char *areaCursor = &area[0];
    QCOMPARE(Parse(&cursor, "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{%n}{%s,%n,%n,%s,%n}", values,
                   &areaCursor),
             0);
    QCOMPARE(values[0].value.number, 0LL);
    // Getting the original model back shows that quoting by the sender and parsing by the receiver
    // undo each other.
    QCOMPARE(std::string(values[1].value.text), std::string("UPS \"7\"\\x"));
    QCOMPARE(values[2].value.number, 0LL);
    QCOMPARE(std::string(values[4].value.text), kPort);
}

void TestUpsController::writerEvents_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("search ports emptied") << "searchCom" << QStringList{"COM:/dev/ttyS1"}
                                          << QStringList{""} << QStringList{"EVENTLOG(1023, \"\")"};
    // Setting the value that is already there is not a change and stays silent.
    QTest::newRow("search ports empty again")
        << "searchCom" << QStringList{""} << QStringList{""} << QStringList{};
    // The detail names just the outlets whose delay changed, with the new value.
    QTest::newRow("only outlet C delay")
        << "outputDelay" << QStringList{"0", "0", "0"} << QStringList{"0", "0", "30"}
        << QStringList{"EVENTLOG(1012, \"C 30\")"};
    QTest::newRow("outlets A and B")
        << "outputDelay" << QStringList{"0", "0", "0"} << QStringList{"10", "20", "0"}
        << QStringList{"EVENTLOG(1012, \"A 10 B 20\")"};
    // No UPS is connected in this test, so model and port are empty and "UPS(/)" is what remains
    // of the detail.
    QTest::newRow("outlet B stopped") << "outletB" << QStringList{"1"} << QStringList{"0"}
                                      << QStringList{"EVENTLOG(1054, \"UPS(/)\")"};
    QTest::newRow("outlet B again")
        << "outletB" << QStringList{"1"} << QStringList{"1"} << QStringList{};
    // One event for each value that changed, in the order of the arguments.
    QTest::newRow("reboot, three changes")
        << "reboot" << QStringList{"0", "5", "0"} << QStringList{"1", "10", "50"}
        << QStringList{"EVENTLOG(1014, \"1\")", "EVENTLOG(1111, \"10\")", "EVENTLOG(1114, \"50\")"};
    // Only the voltage changed, yet the detail gives voltage and sensitivity together.
    QTest::newRow("sensitivity") << "sensitivity" << QStringList{"100", "1"}
                                 << QStringList{"120", "1"}
                                 << QStringList{"EVENTLOG(1057, \"UPS(/)120/1\")"};
}

void TestUpsController::writerEvents()
{
    QFETCH(QString, writer);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, events);
    start();
    // Chooses the setter by the row's first column, so that "before" and "after" take the same
    // path. value() gives an empty string past the end of a list.
    const auto apply = [this, &writer](const QStringList &v) {
        const auto s = [&v](int i) { return v.value(i).toStdString(); };
        if (writer == "searchCom")
            controller->setSearchCom(s(0));
        else if (writer == "outputDelay")
            controller->setOutputDelayInfo(s(0), s(1), s(2), true);
        else if (writer == "outletB")
            controller->setOutputBControl(s(0));
        else if (writer == "reboot")
            controller->setRebootInfo(s(0), s(1), s(2), true);
        else if (writer == "sensitivity")
            controller->setSensitivity(s(0), s(1), true);
    };
    // Brings the settings to a known state; the events this causes are thrown away so that only
    // the second call is judged.
    apply(before);
    eventLog->take();
    apply(after);
    QCOMPARE(eventLog->take(), events);
}

void TestUpsController::searchComSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("two commas in a row") << "A,,B" << QStringList{"A", "", "B"};
    // A final comma ends the last entry and adds none, whereas two commas in a row do enclose an
    // empty one.
    QTest::newRow("final comma") << "A,B," << QStringList{"A", "B"};
}

void TestUpsController::searchComSplitting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ports);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_SEARCH_COM", text}});
    start();
    QCOMPARE(UpsLayerFixture::toQt(controller->getSearchCom()), ports);
}

void TestUpsController::comSearchHandOff()
{
    // The settings in this file are taken over at start, in place of the stored search kind and
    // ports.
    writeIni("ComSearch.ini", "COMSEARCH",
             {{"KIND_OF_COMSEARCH", "2"}, {"COMPORT", "COM:/dev/ttyS3"}});
    start();
    QCOMPARE(controller->getKindOfComSearch(), 2);
    QCOMPARE(UpsLayerFixture::toQt(controller->getSearchCom()), QStringList({"COM:/dev/ttyS3"}));
    // The file is renamed once it has been read, so that the next start does not apply it again
    // over later changes.
    QVERIFY(!QFile::exists(iniPath("ComSearch.ini")));
    QVERIFY(QFile::exists(iniPath("_ComSearch.ini")));
    QVERIFY(eventLog->received.contains("EVENTLOG(1022, \"COM:/dev/ttyS3\")"));
}

void TestUpsController::settingWhoseQueuedSaveFailsIsPutBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("before");
    QTest::newRow("UPS parameters") << "param"
                                    << "UPSParam.ini"
                                    << "PARAM_DATA_MAX_BACKUP_TIME"
                                    << "120";
    QTest::newRow("UPS settings") << "data"
                                  << "UPSData.ini"
                                  << "SET_DATA_COLD_START"
                                  << "1";
}

// A change whose queued save fails later is not left in memory, where the
// next save of the same file would carry it to the disk after all.
void TestUpsController::settingWhoseQueuedSaveFailsIsPutBack()
{
    QFETCH(QString, group);
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, before);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_MAX_BACKUP_TIME", "120"}});
    writeIni("UPSData.ini", "UPS_SET_DATA", matchingData());
    // Installed before start(), so that the controller's saves are queued to this writer instead
    // of being done on the spot.
    IniFileWriter writer;
    writer.install();
    start();
    // Lets the saves made by the start itself finish, or the fault armed below could hit one of
    // them.
    writer.waitFor(writer.lastQueued());

    // Marks the end of the queue before the change; the range from here to the last ticket covers
    // the save under test.
    const IniFileWriter::Ticket from = writer.lastQueued();
    FaultyRename::armFor(FaultyRename::Fault::Fail, file.toUtf8());
    if (group == "param") {
        QVERIFY(controller->setMaxBackupTime("300"));
        // The new value is in force at once, before its save has reached the disk. That is why a
        // later failure has to take it back.
        QCOMPARE(controller->getMaxBackupTime(), 300);
    } else {
        QVERIFY(controller->setColdStart("0", false));
    }
    bool ended = false;
    // A failed check in here returns from the callback only; "ended" then stays false and the wait
    // below runs out.
    writer.whenDone(from, writer.lastQueued(), [&](bool ok) {
        QVERIFY(!ok);
        ended = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(ended, kWait);
    // The next save of the same file has to succeed, or the last comparison would prove nothing.
    FaultyRename::arm(FaultyRename::Fault::None);
    if (group == "param")
        QCOMPARE(controller->getMaxBackupTime(), before.toInt());

    // Another key of the same file, saved: the failed value does not ride along.
    if (group == "param")
        QVERIFY(controller->setCmdOnStartDelay("5"));
    else
        QVERIFY(controller->setBuzzerOnOff("1", false));
    writer.waitFor(writer.lastQueued());
    // The file was just rewritten for another key. Finding "120" and not "300" shows that the
    // failed value had left memory before that save.
    QCOMPARE(iniValue(file.toStdString(), key), before);
}

namespace {
// One file for each day, named by month and day without a year: 5 March gives datalog0305.txt.
QString dataLogDay(const QDate &day)
{
    return QString::fromStdString(CommonDirUtils::instance()->getDataDir()) + "/datalog" +
           day.toString("MMdd") + ".txt";
}
} // namespace

void TestUpsController::dataLogTermTakesEffectOnceOnTheDisk_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("save refused") << true;
    QTest::newRow("saved") << false;
}

// While its save waits for the disk the new data-log term is not in force:
// nothing is trimmed, told or logged. A save the disk refused leaves the
// previous term; one that ends well trims with the new term and logs the
// change with the time it was asked for.
void TestUpsController::dataLogTermTakesEffectOnceOnTheDisk()
{
    QFETCH(bool, refused);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_LOG_RECODE_TERM", "6"}});
    // Old enough to be trimmed under a term of 2, and still kept under a term of 6.
    const QString old = dataLogDay(QDate::currentDate().addDays(-20));
    QVERIFY(QFile(old).open(QIODevice::WriteOnly));
    IniFileWriter writer;
    writer.install();
    start();
    // The start may trim with the stored term. The file has to survive that, or its later removal
    // would say nothing about the new one.
    writer.waitFor(writer.lastQueued());
    QCoreApplication::processEvents();
    QVERIFY(QFile::exists(old));
    eventLog->take();
    retarder->take();

    QSignalSpy ended(&writer, &IniFileWriter::ended);
    // Counted before the gate closes, so that one arrival more is the flush of the save asked for
    // below.
    const int flushes = GatedFsync::arrivals();
    // Holds the save at its flush to disk, which keeps the state "asked for but not saved" open
    // for inspection.
    GatedFsync::close();
    if (refused)
        FaultyRename::armFor(FaultyRename::Fault::Fail, "UPSParam.ini");
    const QDateTime asked = QDateTime::currentDateTime();
    const std::string reply = send("SET_DATALOG_TERM(2,60,10)");
    const QDateTime answered = QDateTime::currentDateTime();
    const std::string during = send("GET_DATALOG_TERM");
    // The results up to here are kept in variables and compared after the gate is open again. A
    // failing check leaves the test at once, and the writer would then be stuck behind a closed
    // gate.
    const bool held = GatedFsync::waitForArrivals(flushes + 1, kWait);
    // Gives an early trim or notice the chance to happen, so that its absence means something.
    QCoreApplication::processEvents();
    const bool notYet = QFile::exists(old) && eventLog->received.isEmpty() &&
                        retarder->received.filter("NOTIFY_DATALOG_TERM").isEmpty();
    GatedFsync::open();
    QCOMPARE(reply, std::string("RES_SET_DATALOG_TERM{0}"));
    // The caller was already told 0 for success, yet the term in force is still 6.
    QCOMPARE(during, std::string("RES_GET_DATALOG_TERM{0}{6,60,10}"));
    QVERIFY(held);
    QVERIFY2(notYet, qPrintable((eventLog->received + retarder->received).join('\n')));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWait);
    QCoreApplication::processEvents();
    FaultyRename::arm(FaultyRename::Fault::None);

    // The save's result reaches the main thread a moment after the job ends.
    QTRY_COMPARE_WITH_TIMEOUT(send("GET_DATALOG_TERM"),
                              std::string(refused ? "RES_GET_DATALOG_TERM{0}{6,60,10}"
                                                  : "RES_GET_DATALOG_TERM{0}{2,60,10}"),
                              kWait);
    // The trim is a removal turn of the log writer's, queued once the save
    // is in: it may come a moment after.
    if (refused)
        QVERIFY(QFile::exists(old));
    else
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(old), kWait);
    QCOMPARE(iniValue("UPSParam.ini", "PARAM_DATA_LOG_RECODE_TERM"), refused ? "6" : "2");
    QCOMPARE(retarder->take().filter("NOTIFY_DATALOG_TERM"),
             refused ? QStringList()
                     : QStringList{"SET_RETARD(OutputLogController,0,\"NOTIFY_DATALOG_TERM(2)\")"});
    const QStringList events = eventLog->take();
    QCOMPARE(eventIds(events), refused ? QList<int>() : QList<int>{1019});
    if (!refused) {
        // 23 characters are the length of "yyyy-MM-dd hh:mm:ss.zzz".
        const QRegularExpression stamped("^EVENTLOG\\(1019,\"2\",(.{23})\\)$");
        const QRegularExpressionMatch match = stamped.match(events.first());
        QVERIFY2(match.hasMatch(), qPrintable(events.first()));
        const QDateTime at = QDateTime::fromString(match.captured(1), "yyyy-MM-dd hh:mm:ss.zzz");
        // The stamp has to lie between asking and answering. The upper limit is taken while the
        // save was still held, so a stamp made at the end of the save would fall outside.
        QVERIFY2(at >= asked.addMSecs(-1) && at <= answered, qPrintable(events.first()));
    }
}

// A stored term of 0 is used as a week: said in the event log before the
// data log is trimmed with it.
void TestUpsController::clampedDataLogTermIsLoggedBeforeItTrims()
{
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_LOG_RECODE_TERM", "0"}});
    const QString old = dataLogDay(QDate::currentDate().addDays(-9));
    QVERIFY(QFile(old).open(QIODevice::WriteOnly));
    bool trimmedBefore = false;
    // Runs while the event is being delivered, so it sees the disk as it is at that moment. Set
    // before start(), as the event is sent during construction.
    eventLog->answer = [&](const std::string &message) {
        if (message.rfind("EVENTLOG(1019,", 0) == 0)
            trimmedBefore = !QFile::exists(old);
        return "RES_EVENTLOG{0}";
    };
    start();
    // Checked without waiting: this trim has to be finished when the constructor returns.
    QVERIFY(!QFile::exists(old));
    // Needed beside the next check, which would also pass if the event had not been sent at all.
    QVERIFY(eventLog->received.contains("EVENTLOG(1019, \"1\")"));
    QVERIFY(!trimmedBefore);
}

// The data log's day files hold records only: a record that could not be
// written is told in the event log, with the next one written.
void TestUpsController::dataLogNoticesGoToTheEventLog()
{
    standardUps();
    startConnected();
    const QString today = dataLogDay(QDate::currentDate());
    QFile::remove(today);
    // A directory under the day file's name makes every attempt to open that file for writing
    // fail.
    QVERIFY(QDir().mkpath(today));
    send("RECORD_DATA_LOG(7)");
    // Removes the obstacle, so that the next record can be written and can carry the notice with
    // it.
    QVERIFY(QDir().rmdir(today));
    eventLog->take();
    send("RECORD_DATA_LOG(7)");
    QTRY_VERIFY_WITH_TIMEOUT(!eventLog->received.filter("EVENTLOG(3027,").isEmpty(), kWait);
    const QString notice = eventLog->received.filter("EVENTLOG(3027,").first();
    // Counts the one record that failed; the record that brought the notice is not included.
    QVERIFY2(notice.contains("data log: 1 entries could not be written since "),
             qPrintable(notice));
    const QString headline = QString::fromStdString(send("GET_HEADLINE_DATALOG(5)"));
    // A single record comes back: the lost one is reported, not written later, and the notice is
    // not mixed in with the records.
    QVERIFY2(headline.startsWith("RES_GET_HEADLINE_DATALOG{0}{") && headline.count("{") == 2,
             qPrintable(headline));
}

void TestUpsController::storedSearchKindIsClamped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("kind");
    // Values outside 0 to 2 go to the nearer end, 7 to 2 and -3 to 0.
    QTest::newRow("above") << "7" << 2;
    QTest::newRow("below") << "-3" << 0;
    QTest::newRow("in range") << "1" << 1;
    QTest::newRow("empty reads 0") << "" << 0;
}

void TestUpsController::storedSearchKindIsClamped()
{
    QFETCH(QString, stored);
    QFETCH(int, kind);
    writeIni("UPSParam.ini", "UPS_PARAM", {{"PARAM_DATA_COMSEARCH_TYPE", stored}});
    start();
    QCOMPARE(controller->getKindOfComSearch(), kind);
}

void TestUpsController::noOpenAttemptAfterTerm()
{
    start(); // no UPS yet: the first attempt finds nothing
    // The unit turns up only after the first attempt, so an observation could now open it
    // successfully if one were still allowed.
    standardUps();
    controller->Term();
    // Calling it twice must do no harm; cleanup() adds a third call.
    controller->Term();
    fake().takeCalls();
    // The message is still accepted after Term(), but leads neither to a search nor to an open.
    QCOMPARE(send("OBSERVE_UPS_STATUS"), std::string());
    QVERIFY(fake().callsStartingWith("OpenConnection").empty());
    QVERIFY(fake().callsStartingWith("ListDevice").empty());
}

void TestUpsController::destroyedWhileOpenThreadIsStuck()
{
    standardUps();
    QSemaphore reached;
    QSemaphore release;
    // "reached" tells the test that the thread is inside the library call, "release" lets the
    // thread out again.
    fake().onCall = [&reached, &release](const std::string &call) {
        if (call.rfind("OpenConnection", 0) == 0) {
            reached.release();
            release.acquire();
        }
    };
    start();
    // Destroying any earlier could catch the thread before it is stuck, and the case would not be
    // tested.
    QVERIFY(reached.tryAcquire(1, kWait));
    // Longer than the wait at destruction: the thread is left running, not deleted.
    controller.reset();
    // The thread now goes on without a controller, so from here it can use only what it owns
    // itself and the fake, which outlives the test.
    release.release();
    // Both semaphores live on this stack. A status read shows that the thread has left the hook,
    // so the test may return without taking them away from it.
    QTRY_VERIFY_WITH_TIMEOUT(!fake().callsStartingWith("GetUPSStatus").empty(), kWait);
    QTest::qWait(100); // lets the ended thread delete itself
}

// Provides an event loop without a graphical interface; the queued results of the open thread and
// of the ini writer depend on it.
QTEST_GUILESS_MAIN(TestUpsController)
#include "tst_upscontroller.moc"
