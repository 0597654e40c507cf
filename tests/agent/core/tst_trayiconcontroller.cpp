/*
 * Places a TrayIconController between a bus with fake components and a fake tray daemon on a local
 * socket, and checks the messages it carries in both directions. Bus notices must reach the daemon
 * as maps of strings, and requests from the daemon's side must become bus commands whose replies
 * return as maps. During a shutdown countdown it must also push UPS data once a second, driven by
 * a fake timer service. Each test gets its own temporary root and bus from init(), and the daemon
 * has to listen before the controller sends. Notices are delivered after their bus reply, so the
 * tests wait for them to arrive.
 */
#include "AddressBuilder.h"
#include "Communication.h"
#include "LocalIpcNames.h"
#include "SingleOperationLocalClient.h"
#include "SingleOperationLocalServer.h"
#include "TrayIconController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using StringMap = QMap<QString, QString>;
// Lets the map be a test data column and be fetched back from a QVariant. The alias is needed
// because the comma in QMap<QString, QString> would split the macro's argument.
Q_DECLARE_METATYPE(StringMap)

namespace {

Address addressOf(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// Values are compared as text, so a number -1 and a string "-1" look the same. Something that is
// no map gives an empty result.
StringMap asStrings(const QVariant &carried)
{
    StringMap out;
    const QVariantMap map = carried.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

// Builds the nested variant form that travels over the socket, the reverse of asStrings().
QVariant carried(const StringMap &map)
{
    QVariantMap out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// A bus component answering each message through a function; records them.
class FakeComponent : public Receivable
{
public:
    using Answer = std::function<std::string(const std::string &)>;
    // Joins the bus on construction and leaves it on destruction, so the bus must outlive the
    // component.
    FakeComponent(Connector *bus, const std::string &name, Answer answer)
        : bus(bus), address(addressOf(name)), answer(std::move(answer))
    {
        bus->connect(address, this);
    }
    ~FakeComponent() override { bus->disconnect(address, this); }
    CommunicationData receive(CommunicationData message) override
    {
        // Recorded before the answer is made, in order of arrival, so a test can check both what
        // was asked and that nothing was.
        received << QString::fromStdString(message.getMessage());
        return CommunicationData(answer(message.getMessage()));
    }
    QStringList received;

private:
    Connector *bus;
    Address address;
    Answer answer;
};

// The timer service as the tray controller uses it: one action that, once
// started, fires NOTIFY_UPS_REMAIN_INFO(1) after 1000 ms.
class FakeTimerService : public Receivable
{
public:
    // Owns a real QTimer, so an action fires only while the event loop of its thread runs.
    explicit FakeTimerService(Connector *bus) : bus(bus), address(addressOf("TimerController"))
    {
        bus->connect(address, this);
        // One start gives one firing. Repeated pushes therefore need the tray controller to start
        // the action again after each of them, which starts() makes countable.
        fire.setSingleShot(true);
        fire.setInterval(1000);
        // The callback uses this->bus because plain bus would name the constructor's parameter,
        // which the lambda does not capture. The timer is a member, so the callback cannot run
        // once the object is gone.
        QObject::connect(&fire, &QTimer::timeout, [this] {
            CommunicationData reply;
            this->bus->call(address, addressOf("TrayIconController"),
                            CommunicationData("NOTIFY_UPS_REMAIN_INFO(1)"), &reply);
        });
    }
    ~FakeTimerService() override { bus->disconnect(address, this); }
    CommunicationData receive(CommunicationData message) override
    {
        const QString text = QString::fromStdString(message.getMessage());
        received << text;
        // Whatever action is created gets handle 1, which the fired message and the comparisons
        // below have fixed in their text.
        if (text.startsWith("CREATE_TIMER_ACTION("))
            return CommunicationData("1");
        if (text == "START_TIMER_ACTION(1)")
            fire.start();
        else if (text == "STOP_TIMER_ACTION(1)" || text == "DELETE_TIMER_ACTION(1)")
            fire.stop();
        // Other commands are accepted too but change nothing here; they only show up in the
        // record.
        return CommunicationData("SUCCESSFUL");
    }
    // Counts exact matches of the whole command in the record.
    int starts() const { return received.count("START_TIMER_ACTION(1)"); }
    QStringList received;

private:
    Connector *bus;
    Address address;
    QTimer fire;
};

// The tray bridge daemon's socket: records every message and answers "ACK",
// or what the test sets for a command, after an optional delay.
class FakeDaemon : public QObject
{
public:
    // The handler is connected before listen() opens the server, so no request can arrive
    // unhandled.
    FakeDaemon()
    {
        connect(&server, &SingleOperationLocalServer::requestData, this,
                [this](const QString &key, const QVariant &command, const QVariantList &) {
                    const StringMap map = asStrings(command);
                    received << map;
                    // Replies and delays are looked up by the request's COMMAND. A command without
                    // an entry gets "ACK", and one without a delay gets -1, meaning an answer at
                    // once.
                    const QVariant reply = replies.value(map.value("COMMAND"), QVariant("ACK"));
                    const int delay = delays.value(map.value("COMMAND"), -1);
                    if (delay < 0) {
                        server.svrResponseData(key, reply, QVariantList());
                        return;
                    }
                    // The key ties the answer to the request that is waiting for it, so it is
                    // copied into the callback together with the reply. With this as the context,
                    // a pending answer is dropped if the daemon is destroyed first.
                    QTimer::singleShot(delay, this, [this, key, reply] {
                        server.svrResponseData(key, reply, QVariantList());
                    });
                });
    }
    ~FakeDaemon() override { server.closeServer(); }
    // Returns once the socket file exists, or false after five seconds. Without the wait a
    // controller could try to send before the server can be reached.
    bool listen()
    {
        server.openServer("TRAYLET_CLIENT_LOCAL_SERVER");
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(MAC_TEMPORARY() + "TRAYLET_CLIENT_LOCAL_SERVER")) {
            if (waited.hasExpired(5000))
                return false;
            QTest::qWait(10);
        }
        return true;
    }
    // The command names in order of arrival. A message without one leaves an empty entry, so the
    // positions match those in received.
    QStringList commands() const
    {
        QStringList out;
        for (const StringMap &map : received)
            out << map.value("COMMAND");
        return out;
    }

    SingleOperationLocalServer server;
    QList<StringMap> received;
    // Set before the request arrives; a later change affects only requests still to come.
    QMap<QString, QVariant> replies;
    QMap<QString, int> delays;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test and each data row, so no recorded
// message or changed answer carries over.
class TestTrayIconController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notices_data();
    void notices();
    void noDaemonAnswersAtOnce_data();
    void noDaemonAnswersAtOnce();
    void countdownPush_data();
    void countdownPush();
    void cancelWhileStartNoticeWaits();
    void requests_data();
    void requests();

private:
    QString busCall(const QString &message);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    std::unique_ptr<FakeTimerService> timer;
    std::unique_ptr<FakeComponent> ups;
    std::unique_ptr<FakeComponent> shutdown;
    // The fakes read these strings at the moment they answer, so a test can change a reply by
    // assigning here without building the fake again.
    std::string upsInfo;
    std::string upsEvent;
    std::string shutdownReply;
};

void TestTrayIconController::init()
{
    root = std::make_unique<QTemporaryDir>("/tmp/vyxtr-XXXXXX");
    QVERIFY(root->isValid());
    // Must come before the socket folder is created and before a controller or daemon is built, as
    // their socket files have to lie under this root.
    qputenv("VYX_ROOT", root->path().toUtf8());
    QVERIFY(QDir().mkpath(MAC_TEMPORARY()));
    bus = std::make_unique<Communication>();
    // The fakes are on the bus before a test builds its tray controller, so a command the
    // controller sends finds its receiver.
    timer = std::make_unique<FakeTimerService>(bus.get());
    // The default answers report result 0 with 85 and 1200 as battery and remaining time. The
    // countdown pushes are checked against these numbers.
    upsInfo = "RES_GET_UPS_INFO_FOR_TRAYICON{0}{85,1200}";
    upsEvent = "RES_GET_UPS_EVENT{0}{7}";
    shutdownReply = "RES_SET_SHUTDOWN_COUNT_STATUS{0}";
    // The rfind from position 0 is a test for a prefix. A message that does not begin with
    // GET_UPS_EVENT gets the UPS information.
    ups = std::make_unique<FakeComponent>(bus.get(), "UPSController", [this](const std::string &m) {
        return m.rfind("GET_UPS_EVENT", 0) == 0 ? upsEvent : upsInfo;
    });
    shutdown = std::make_unique<FakeComponent>(
        bus.get(), "ShtdnController", [this](const std::string &) { return shutdownReply; });
}

// The fakes leave the bus in their destructors, so they must go before it does.
void TestTrayIconController::cleanup()
{
    shutdown.reset();
    ups.reset();
    timer.reset();
    bus.reset();
    // The tray server's transport goes with the next event loop pass, and its
    // thread may only now start listening: both must happen under this
    // test's root, not the real one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    root.reset();
    qunsetenv("VYX_ROOT");
}

// A failed call gives "bus error", which cannot be mistaken for the empty reply expected for
// unknown or malformed commands.
QString TestTrayIconController::busCall(const QString &message)
{
    CommunicationData reply;
    if (bus->call(addressOf("Tester"), addressOf("TrayIconController"),
                  CommunicationData(message.toStdString()), &reply) < 0)
        return "bus error";
    return QString::fromStdString(reply.getMessage());
}

void TestTrayIconController::notices_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariant>("daemonReply"); // invalid: "ACK"
    QTest::addColumn<StringMap>("sent");       // empty: nothing reaches the daemon
    QTest::addColumn<QString>("reply");

    // The three arguments go out under keys of their own in the order they are given: 1, 60 and 0
    // become SHUT_PRE_EVENT, SHUT_COUNT and SHUT_TYPE.
    QTest::newRow("countdown started") << "NOTIFY_SHUTDOWN_PRE_EVENT(1,60,0)" << QVariant()
                                       << StringMap{{"COMMAND", "NOTIFY_SHUTDOWN_PRE_EVENT"},
                                                    {"SHUT_PRE_EVENT", "1"},
                                                    {"SHUT_COUNT", "60"},
                                                    {"SHUT_TYPE", "0"}}
                                       << "RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}";
    QTest::newRow("shutdown started")
        << "NOTIFY_SHUTDOWN_EVENT(1)" << QVariant()
        << StringMap{{"COMMAND", "NOTIFY_SHUTDOWN_EVENT"}, {"SHUT_EVENT", "1"}}
        << "RES_NOTIFY_SHUTDOWN_EVENT{0}";
    QTest::newRow("schedule warning")
        << "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(5)" << QVariant()
        << StringMap{{"COMMAND", "NOTIFY_SCHEDULE_SHUTDOWN_WARNING"}, {"WARN_COUNT", "5"}}
        << "RES_NOTIFY_SCHEDULE_SHUTDOWN_WARNING{0}";
    // On the bus the quotes and the backslash inside the text are escaped. The daemon must get
    // them bare, so \"hi\" arrives as "hi" and the doubled backslash as one.
    QTest::newRow("event text unescaped")
        << "DISTRIBUTE_EVENT(1003,\"[host say \\\"hi\\\"\\\\]\")" << QVariant()
        << StringMap{{"COMMAND", "DISTRIBUTE_EVENT"},
                     {"EVENT_ID", "1003"},
                     {"EVENT_LOG", "[host say \"hi\"\\]"}}
        << "SUCCESSFUL";
    // The text passes through std::string on the bus and must come out with its characters intact.
    QTest::newRow("Japanese event text unchanged")
        << QString::fromUtf8("DISTRIBUTE_EVENT(1001,\"[ホスト 停電が発生しました]\")") << QVariant()
        << StringMap{{"COMMAND", "DISTRIBUTE_EVENT"},
                     {"EVENT_ID", "1001"},
                     {"EVENT_LOG", QString::fromUtf8("[ホスト 停電が発生しました]")}}
        << "SUCCESSFUL";
    QTest::newRow("UPS state") << "NOTIFY_UPS_STATUS_FOR_TRAYICON(7)" << QVariant()
                               << StringMap{{"COMMAND", "NOTIFY_UPS_STATUS_FOR_TRAYICON"},
                                            {"UPS_STAT", "7"}}
                               << "SUCCESSFUL";
    // Shared by the rows below, which differ only in what the daemon answers.
    const StringMap shutdownRequest{{"COMMAND", "REQUEST_SHUTDOWN_OS_FOR_TRAYICON"},
                                    {"SHUT_PARAM", "1"}};
    // The bus reply here depends on the daemon, unlike that of a notice: RESULT fills the first
    // pair of braces and SHUT_RESULT the second, giving {0}{-3}.
    QTest::newRow("OS shutdown answered")
        << "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1)"
        << carried({{"COMMAND", "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON"},
                    {"RESULT", "0"},
                    {"SHUT_RESULT", "-3"}})
        << shutdownRequest << "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{0}{-3}";
    // The same answer with integers as values must give the same kind of text, here {-1}{2}.
    QVariantMap numbers{
        {"COMMAND", "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON"}, {"RESULT", -1}, {"SHUT_RESULT", 2}};
    QTest::newRow("OS shutdown answered with numbers")
        << "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1)" << QVariant(numbers) << shutdownRequest
        << "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{-1}{2}";
    // A missing value leaves its braces empty, so the reply keeps its two groups.
    QTest::newRow("OS shutdown answer missing a key")
        << "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1)"
        << carried({{"COMMAND", "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON"}, {"RESULT", "0"}})
        << shutdownRequest << "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{0}{}";
    // The invalid variant makes the daemon send its default "ACK", which is not the expected
    // response, so the bus reply is empty although the request did reach the daemon.
    QTest::newRow("OS shutdown answered by another message")
        << "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1)" << QVariant() << shutdownRequest << "";
    QTest::newRow("unknown bus command")
        << "NOTIFY_SOMETHING(1)" << QVariant() << StringMap() << "";
    // An argument that is no number stops the notice before it is sent, and the caller gets an
    // empty reply.
    QTest::newRow("malformed notice")
        << "NOTIFY_SHUTDOWN_EVENT(x)" << QVariant() << StringMap() << "";
}

void TestTrayIconController::notices()
{
    QFETCH(QString, command);
    QFETCH(QVariant, daemonReply);
    QFETCH(StringMap, sent);
    QFETCH(QString, reply);

    FakeDaemon daemon;
    // The prepared answer is stored under the command the daemon is expected to see, so it applies
    // only if the controller sends that name.
    if (daemonReply.isValid())
        daemon.replies.insert(sent.value("COMMAND"), daemonReply);
    QVERIFY(daemon.listen());
    TrayIconController tray(bus.get());

    QCOMPARE(busCall(command), reply);
    // Notices reach the daemon from a thread of their own, after the reply,
    // in order: once a later notice is in, an earlier one would be too.
    if (sent.isEmpty()) {
        // Nothing to wait for would prove nothing, so a known notice follows the refused one.
        // Finding it alone in the record shows that the refused one was not sent ahead of it.
        const StringMap marker{{"COMMAND", "NOTIFY_UPS_STATUS_FOR_TRAYICON"}, {"UPS_STAT", "7"}};
        QCOMPARE(busCall("NOTIFY_UPS_STATUS_FOR_TRAYICON(7)"), QStringLiteral("SUCCESSFUL"));
        QTRY_COMPARE(daemon.received, QList<StringMap>{marker});
    } else {
        QTRY_COMPARE(daemon.received, QList<StringMap>{sent});
    }
}

// Notices get the same reply as with a daemon, since they do not wait for delivery. Only the OS
// shutdown request reports the missing daemon, with {-2} and no second group.
void TestTrayIconController::noDaemonAnswersAtOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::newRow("countdown") << "NOTIFY_SHUTDOWN_PRE_EVENT(1,60,0)"
                               << "RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}";
    QTest::newRow("shutdown") << "NOTIFY_SHUTDOWN_EVENT(2)"
                              << "RES_NOTIFY_SHUTDOWN_EVENT{0}";
    QTest::newRow("warning") << "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(5)"
                             << "RES_NOTIFY_SCHEDULE_SHUTDOWN_WARNING{0}";
    QTest::newRow("event") << "DISTRIBUTE_EVENT(1003,\"x\")"
                           << "SUCCESSFUL";
    QTest::newRow("state") << "NOTIFY_UPS_STATUS_FOR_TRAYICON(0)"
                           << "SUCCESSFUL";
    QTest::newRow("OS shutdown fails") << "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1)"
                                       << "RES_REQUEST_SHUTDOWN_OS_FOR_TRAYICON{-2}";
}

// No FakeDaemon is built, so there is no socket to reach under this test's root.
void TestTrayIconController::noDaemonAnswersAtOnce()
{
    QFETCH(QString, command);
    QFETCH(QString, reply);
    TrayIconController tray(bus.get()); // the daemon's full 10-minute wait
    QElapsedTimer took;
    took.start();
    QCOMPARE(busCall(command), reply);
    // The bound leaves room for a slow machine but is far below the ten minutes a wait for the
    // daemon could take.
    QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
}

// Both commands must end the pushes: the notice with 2 as its first argument cancels the
// countdown, and the shutdown event replaces it.
void TestTrayIconController::countdownPush_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("countdown cancelled") << "NOTIFY_SHUTDOWN_PRE_EVENT(2,0,0)";
    QTest::newRow("shutdown started") << "NOTIFY_SHUTDOWN_EVENT(1)";
}

void TestTrayIconController::countdownPush()
{
    QFETCH(QString, end);
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    TrayIconController tray(bus.get());

    // No countdown: a timer notice pushes nothing and starts nothing.
    QCOMPARE(busCall("NOTIFY_UPS_REMAIN_INFO(1)"), QString("SUCCESSFUL"));
    // Only the absence of a push and of a timer start tells that the notice was ignored, as its
    // reply is SUCCESSFUL in either case.
    QVERIFY(daemon.received.isEmpty());
    QCOMPARE(timer->starts(), 0);

    // Started before the countdown, so the time measured covers both timer intervals in full.
    QElapsedTimer since;
    since.start();
    QCOMPARE(busCall("NOTIFY_SHUTDOWN_PRE_EVENT(1,60,0)"),
             QString("RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}"));
    // The three messages are the start notice and two pushes. Two pushes also prove that the timer
    // was started again after the first one.
    QTRY_COMPARE_WITH_TIMEOUT(daemon.received.size(), 3, 5000);
    // Two intervals of 1000 ms, less the five percent by which Qt's default coarse timer may run
    // early: 2 x 950 = 1900.
    QVERIFY2(since.elapsed() >= 1900, qPrintable(QString::number(since.elapsed())));
    const StringMap push{
        {"COMMAND", "NOTIFY_UPS_REMAIN_INFO"}, {"UPS_BATTERY", "85"}, {"UPS_REMTIME", "1200"}};
    // Skips the start notice. The pushes carry the 85 and 1200 of the fake UPS reply set in
    // init().
    QCOMPARE(daemon.received.mid(1), (QList<StringMap>{push, push}));
    // The values come from asking the UPS component over the bus; the timer's message carries
    // nothing but the handle.
    QCOMPARE(ups->received.last(), QString("GET_UPS_INFO_FOR_TRAYICON()"));

    QVERIFY(busCall(end).startsWith("RES_NOTIFY_SHUTDOWN"));
    // Waits for the end notice itself, since its bus reply can come back before the daemon has it.
    // The counts below are taken only after that, or the late notice would look like a wrong push.
    QTRY_COMPARE(daemon.commands().last(), end.section('(', 0, 0));
    const int sent = daemon.received.size();
    const int starts = timer->starts();
    // A push that fell due before the end and is delivered late changes nothing.
    QCOMPARE(busCall("NOTIFY_UPS_REMAIN_INFO(1)"), QString("SUCCESSFUL"));
    // Longer than the 1000 ms interval, so a timer still running or started again would have
    // produced another push by now.
    QTest::qWait(1500);
    QCOMPARE(daemon.received.size(), sent);
    QCOMPARE(daemon.commands().last(), end.section('(', 0, 0));
    // A late timer message must not start the timer again, or the pushes would go on after the
    // countdown has ended.
    QCOMPARE(timer->starts(), starts);
}

void TestTrayIconController::cancelWhileStartNoticeWaits()
{
    FakeDaemon daemon;
    // The answer to this command is held for 300 ms, so the start notice is still open when the
    // cancel is sent at 100 ms.
    daemon.delays.insert("NOTIFY_SHUTDOWN_PRE_EVENT", 300);
    QVERIFY(daemon.listen());
    TrayIconController tray(bus.get());

    // The cancel arrives while the daemon still holds the start notice.
    QString cancelReply;
    // Runs from the event loop, either inside the call below or in the wait after it. The reply
    // variable is captured by reference and must stay alive until then, which the check for it
    // ensures.
    QTimer::singleShot(100, [&] { cancelReply = busCall("NOTIFY_SHUTDOWN_PRE_EVENT(2,0,0)"); });
    QCOMPARE(busCall("NOTIFY_SHUTDOWN_PRE_EVENT(1,60,0)"),
             QString("RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}"));
    QTRY_COMPARE(cancelReply, QString("RES_NOTIFY_SHUTDOWN_PRE_EVENT{0}"));
    // Gives a timer left running by mistake the time to fire, as its interval is 1000 ms.
    QTest::qWait(1500);
    // Whatever the daemon is doing, the cancel stops the pushes: the timer
    // ends stopped.
    const QStringList actions = timer->received;
    // Compares the last position of each command. A missing command gives -1, so the check also
    // fails if no stop was sent at all.
    QVERIFY2(actions.lastIndexOf("STOP_TIMER_ACTION(1)") >
                 actions.lastIndexOf("START_TIMER_ACTION(1)"),
             qPrintable(actions.join(' ')));
    QVERIFY(!daemon.commands().contains("NOTIFY_UPS_REMAIN_INFO"));
}

// Covers the other direction, in which the daemon's side sends a map to the controller's own
// socket. The three reply columns set what the fakes answer on the bus, and the last column is
// what the shutdown controller should have received.
void TestTrayIconController::requests_data()
{
    QTest::addColumn<QVariant>("request");
    QTest::addColumn<QString>("upsInfo");
    QTest::addColumn<QString>("upsEvent");
    QTest::addColumn<QString>("shutdownReply"); // "absent": no shutdown controller
    QTest::addColumn<StringMap>("reply");
    QTest::addColumn<QString>("reachedShutdown");

    const QString info = "RES_GET_UPS_INFO_FOR_TRAYICON{0}{85,1200}";
    const QString event = "RES_GET_UPS_EVENT{0}{7}";
    const QString set = "RES_SET_SHUTDOWN_COUNT_STATUS{0}";
    QTest::newRow("UPS information")
        << carried({{"COMMAND", "GET_UPS_INFO_FOR_TRAYICON"}}) << info << event << set
        << StringMap{{"COMMAND", "RES_GET_UPS_INFO_FOR_TRAYICON"},
                     {"RESULT", "0"},
                     {"UPS_BATTERY", "85"},
                     {"UPS_REMTIME", "1200"}}
        << "";
    // A result other than 0 from the UPS component turns into a bare FAILED, without the numbers
    // that came with it.
    QTest::newRow("UPS information failed") << carried({{"COMMAND", "GET_UPS_INFO_FOR_TRAYICON"}})
                                            << "RES_GET_UPS_INFO_FOR_TRAYICON{-1}{0,0}" << event
                                            << set << StringMap{{"COMMAND", "FAILED"}} << "";
    // The second group is missing, so there are no values to pass on even though the result is 0.
    QTest::newRow("UPS information malformed")
        << carried({{"COMMAND", "GET_UPS_INFO_FOR_TRAYICON"}}) << "RES_GET_UPS_INFO_FOR_TRAYICON{0}"
        << event << set << StringMap{{"COMMAND", "FAILED"}} << "";
    // The third group is optional. Its text is unescaped on the way, so the daemon's side gets
    // plain quotes.
    QTest::newRow("UPS event with text")
        << carried({{"COMMAND", "GET_UPS_EVENT"}}) << info
        << QString::fromUtf8("RES_GET_UPS_EVENT{0}{7}{\"停電 \\\"x\\\"\"}") << set
        << StringMap{{"COMMAND", "RES_GET_UPS_EVENT"},
                     {"RESULT", "0"},
                     {"UPS_STAT", "7"},
                     {"UPS_EVENT", QString::fromUtf8("停電 \"x\"")}}
        << "";
    // Without the third group the UPS_EVENT key is still there with an empty text, so the answer
    // has the same keys in both cases.
    QTest::newRow("UPS event without text")
        << carried({{"COMMAND", "GET_UPS_EVENT"}}) << info << event << set
        << StringMap{{"COMMAND", "RES_GET_UPS_EVENT"},
                     {"RESULT", "0"},
                     {"UPS_STAT", "7"},
                     {"UPS_EVENT", ""}}
        << "";
    QTest::newRow("pause reaches the shutdown controller")
        << carried({{"COMMAND", "SET_SHUTDOWN_COUNT_STATUS"}, {"SHUT_PRE_COUNT", "1"}}) << info
        << event << set << StringMap{{"COMMAND", "RES_SET_SHUTDOWN_COUNT_STATUS"}, {"RESULT", "0"}}
        << "SET_SHUTDOWN_COUNT_STATUS(1)";
    // The number 2 is taken just like the text "2". The result -1 is passed on as it is here,
    // where a failed request for UPS information becomes FAILED.
    QTest::newRow("numbers instead of texts")
        << QVariant(QVariantMap{{"COMMAND", "SET_SHUTDOWN_COUNT_STATUS"}, {"SHUT_PRE_COUNT", 2}})
        << info << event << "RES_SET_SHUTDOWN_COUNT_STATUS{-1}"
        << StringMap{{"COMMAND", "RES_SET_SHUTDOWN_COUNT_STATUS"}, {"RESULT", "-1"}}
        << "SET_SHUTDOWN_COUNT_STATUS(2)";
    // A value without a leading number gets an empty map as the answer, and nothing is sent to the
    // shutdown controller.
    QTest::newRow("pause value not a number")
        << carried({{"COMMAND", "SET_SHUTDOWN_COUNT_STATUS"}, {"SHUT_PRE_COUNT", "x"}}) << info
        << event << set << StringMap() << "";
    // Only the number at the start of the value goes into the bus command: "1)EXEC_USER_SHUTDOWN("
    // is sent on as the argument 1.
    QTest::newRow("pause value smuggling a command")
        << carried({{"COMMAND", "SET_SHUTDOWN_COUNT_STATUS"},
                    {"SHUT_PRE_COUNT", "1)EXEC_USER_SHUTDOWN("}})
        << info << event << set
        << StringMap{{"COMMAND", "RES_SET_SHUTDOWN_COUNT_STATUS"}, {"RESULT", "0"}}
        << "SET_SHUTDOWN_COUNT_STATUS(1)";
    // The three numbers of the second group are assigned by position: 1, 30 and 45 become
    // SHUT_PRE_EVENT, SHUT_PRE_COUNT and SHUT_COUNT.
    QTest::newRow("countdown state") << carried({{"COMMAND", "GET_SHUTDOWN_COUNT_STATUS"}}) << info
                                     << event << "RES_GET_SHUTDOWN_COUNT_STATUS{0}{1,30,45}"
                                     << StringMap{{"COMMAND", "RES_GET_SHUTDOWN_COUNT_STATUS"},
                                                  {"RESULT", "0"},
                                                  {"SHUT_PRE_EVENT", "1"},
                                                  {"SHUT_PRE_COUNT", "30"},
                                                  {"SHUT_COUNT", "45"}}
                                     << "GET_SHUTDOWN_COUNT_STATUS()";
    // A component missing from the bus gives the same FAILED answer as a failed request, so the
    // daemon's side is not left waiting.
    QTest::newRow("shutdown controller absent")
        << carried({{"COMMAND", "GET_SHUTDOWN_COUNT_STATUS"}}) << info << event << "absent"
        << StringMap{{"COMMAND", "FAILED"}} << "";
    // Names of notices are valid towards the daemon only. Coming from it, they get an empty map
    // like a request without a command.
    QTest::newRow("a notice name is not a request")
        << carried({{"COMMAND", "NOTIFY_UPS_STATUS_FOR_TRAYICON"}}) << info << event << set
        << StringMap() << "";
    QTest::newRow("no command") << carried({{"UPS_STAT", "1"}}) << info << event << set
                                << StringMap() << "";
    // A plain string is refused even though it spells a valid command name.
    QTest::newRow("not a map") << QVariant("GET_UPS_EVENT") << info << event << set << StringMap()
                               << "";
}

void TestTrayIconController::requests()
{
    QFETCH(QVariant, request);
    QFETCH(QString, upsInfo);
    QFETCH(QString, upsEvent);
    QFETCH(QString, shutdownReply);
    QFETCH(StringMap, reply);
    QFETCH(QString, reachedShutdown);
    // The fetched locals have the same names as the members, so this-> is needed to reach the
    // strings the fakes answer with.
    this->upsInfo = upsInfo.toStdString();
    this->upsEvent = upsEvent.toStdString();
    this->shutdownReply = shutdownReply.toStdString();
    // Destroying the fake takes it off the bus, so a call to its address finds no receiver.
    if (shutdownReply == "absent")
        shutdown.reset();

    TrayIconController tray(bus.get());
    // The controller's socket may appear some time after its constructor returns, and the client
    // can only connect once the file is there.
    QTRY_VERIFY(QFileInfo::exists(MAC_TEMPORARY() + "TRAYLET_SERVER_LOCAL_SERVER"));

    SingleOperationLocalClient daemonClient;
    QVariant answer;
    QVariantList answerList;
    // Waits up to ten seconds for the answer while the controller asks the fakes on the bus.
    QVERIFY(daemonClient.senderMessageForWait("TRAYLET_SERVER_LOCAL_SERVER", request,
                                              QVariantList(), &answer, &answerList, 10000));
    QCOMPARE(asStrings(answer), reply);
    // The comparison above cannot tell an empty map from an answer that is no map, since
    // asStrings() gives an empty result for both.
    QVERIFY(answer.canConvert<QVariantMap>());
    QVERIFY(answerList.isEmpty());
    // There is no fake to ask in the absent case. Joining the record also shows unwanted extra
    // messages, and it gives an empty text when nothing arrived.
    if (shutdown)
        QCOMPARE(shutdown->received.join('|'), reachedShutdown);
}

// The fake timer, the delayed answers and the waits all need the event loop of the application
// object created here.
QTEST_GUILESS_MAIN(TestTrayIconController)
#include "tst_trayiconcontroller.moc"
