/*
 * Runs a LoginController on an in-process bus and checks three things after each text it is sent:
 * the reply, the state it ends in, and what the fake timer, shutdown and UPS components received.
 * init() builds a fresh root folder, bus and fakes; start() then writes the accounts and creates
 * the controller, and loginAs() and send() drive it. A text goes through the bus to the
 * controller, which answers it, refuses it or forwards it to a fake that records it. Power notices
 * take another path, from ManualPowerSource on the detector's thread. The accounts must be on disk
 * before the controller exists, and the controller must be gone before the bus.
 */
#include "DeferredReply.h"
#include "IniFiles.h"
#include "LoginController.h"
#include "LoginTestBus.h"
#include "LogonTimeout.h"
#include "MessageGrammar.h"
#include "PMEventSource.h"
#include "SharedConstants.h"
#include "TimerController.h"
#include "UserAccessLog.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
// The controller and the stores the tests open beside it are given the same count.
constexpr int FAST = 1000; // key-derivation rounds for the test's stored passwords

// A power-notice source the test fires by hand; the notice is handled on
// the detector's thread, as logind's would be.
class ManualPowerSource : public PMEventSource
{
public:
    // The handler is stored under the mutex because runFor() copies it on the detector's thread.
    // The registered flag is set last, so whoever sees it true knows that a handler is in place.
    bool registerForSystemPower(Handler h) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        handler = std::move(h);
        registered = true;
        return true;
    }
    // Sleeps the whole timeout first and then takes at most one message, so a notice fired during
    // the sleep is handled when the sleep ends.
    void runFor(int timeoutMs) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        // Reading and emptying in one atomic step delivers a notice once. Negative means that
        // nothing waits, so a message type must not be negative.
        const int message = pending.exchange(-1);
        if (message < 0)
            return;
        Handler h;
        {
            // The handler is copied under the lock and called outside it; a handler that takes its
            // time then does not block a registration.
            std::lock_guard<std::mutex> lock(mutex);
            h = handler;
        }
        h(static_cast<MessageType>(message));
        // Runs after the handler has returned and before handled turns true. A test that has seen
        // handled may therefore read whatever the hook wrote.
        if (afterNotice)
            afterNotice();
        handled = true;
    }
    void deregisterForSystemPower() override {}

    void fire(MessageType message)
    {
        // Cleared before the message is posted. In the other order the detector could finish the
        // notice first, its true would be overwritten, and the test would wait until its timeout.
        handled = false;
        pending = message;
    }

    std::mutex mutex;
    Handler handler;
    std::atomic<bool> registered{false};
    std::atomic<int> pending{-1};
    std::atomic<bool> handled{false};
    // Not covered by the mutex: set it before fire(), whose store to the atomic pending makes it
    // visible to the thread that later calls it.
    std::function<void()> afterNotice; // runs on the detector's thread
};

// Builds the expected GET_USER_PERMISSION_INFO reply: the id, an empty field, the two numbers as
// given, then 21 quoted rights. Rights {"UA_TOP", "UA_EVE"} give those two followed by 19 times
// "NO"; {""} gives one empty right followed by 20 times "NO".
std::string accountRecord(const std::string &id, const std::string &modifiable,
                          const std::string &level, const std::vector<std::string> &rights)
{
    std::string text = "RES_GET_USER_PERMISSION_INFO{0}{" + EscapeSequence::encode(id) + ",\"\"," +
                       modifiable + "," + level;
    for (int i = 0; i < 21; ++i)
        text += ",\"" + (i < int(rights.size()) ? rights[size_t(i)] : std::string("NO")) + "\"";
    return text + "}";
}
} // namespace

// Qt Test calls init() before and cleanup() after each test, and for each data row as well, so no
// row sees the accounts, session or recorded messages of another. A slot ending in _data supplies
// the rows for the slot of the same name without that ending.
class TestLoginController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stateTables_data();
    void stateTables();
    void logonTableHoldsItsRows();
    void login_data();
    void login();
    void secondLoginIsAlreadyLogon();
    void bareDigestIsStoredSaltedAtLogin();
    void transfers_data();
    void transfers();
    void internalNoticesNeverComeThroughATransfer();
    void noticeDuringAForwardedCommandIsTaken();
    void searchesLeftOpenEndWithTheLogon_data();
    void searchesLeftOpenEndWithTheLogon();
    void shutdownSequence();
    void timerCommands();
    void staleTimeoutNoticeKeepsNewerLogon();
    void timeoutSetWhileLoggedOutWaitsForLogin();
    void timeoutWithTheRealTimerService();
    void timerServiceMissing();
    void accountReplies();
    void addChangeDelete();
    void accountRefusals_data();
    void accountRefusals();
    void accountLogTroubleReachesTheEventLog_data();
    void accountLogTroubleReachesTheEventLog();
    void accountCommandsNeedTheRight();
    void lastFullAccessAccountStays();
    void sleepLogsOutBeforeTheNoticeReturns();
    void wakeWhileLoggedOutSendsNothing();

private:
    // The second argument is the sender's bus name. Tests pass another one when the text is a
    // notice from the retarder, the timer service or the UPS controller.
    std::string send(const std::string &text, const std::string &from = "UIServerController");
    void start(const std::vector<TestAccount> &accounts = {});
    void loginAs(const std::string &id, const std::string &password);
    // Asks the settings file and not the controller, so it shows what was really stored.
    std::vector<std::string> accountIds();

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    std::unique_ptr<FakeTimerService> timer;
    std::unique_ptr<FakeComponent> shutdown;
    std::unique_ptr<FakeComponent> ups;
    // Points into the source that start() hands over to the controller; usable from start() until
    // cleanup() resets the controller.
    ManualPowerSource *power = nullptr;
    std::unique_ptr<LoginController> controller;
};

void TestLoginController::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Set ahead of everything built here and in start(), so that paths derived from it fall into
    // this test's own folder.
    qputenv("VYX_ROOT", root->path().toUtf8());
    bus = std::make_unique<Communication>();
    timer = std::make_unique<FakeTimerService>(bus.get());
    // Answers by command name: GET_SHUTDOWN_PARAM(0) gives RES_GET_SHUTDOWN_PARAM{0}{"as sent"}.
    // The marker lets a test see that the controller passed the reply on unchanged.
    shutdown = std::make_unique<FakeComponent>(bus.get(), "ShtdnController", [](auto &message) {
        return "RES_" + commandNameOf(message) + "{0}{\"as sent\"}";
    });
    // Gives one fixed answer that differs from the shutdown fake's, so the reply alone tells which
    // of the two was reached.
    ups = std::make_unique<FakeComponent>(bus.get(), "UPSController",
                                          [](auto &) { return std::string("UNKNOWN_COMMAND"); });
}

// Takes things down in the reverse order of their building: the controller first, since it talks
// to the others, then the fakes, which were given the bus pointer, then the bus, and the folder
// last. Resetting an empty pointer does nothing, so a test may already have dropped the timer
// fake.
void TestLoginController::cleanup()
{
    controller.reset();
    ups.reset();
    shutdown.reset();
    timer.reset();
    bus.reset();
    root.reset();
}

// Kept apart from init() so that a test can prepare files or replace a fake before the controller
// runs. An empty list writes no file: the tests then log in as the default Admin, or use an
// account file they wrote themselves.
void TestLoginController::start(const std::vector<TestAccount> &accounts)
{
    if (!accounts.empty())
        writeIni(USER_ACCESS_SETTING_FILE_NAME, accountFileWith(accounts));
    auto source = std::make_unique<ManualPowerSource>();
    // Taken before the move, after which source is empty.
    power = source.get();
    controller = std::make_unique<LoginController>(bus.get(), std::move(source), FAST);
    // Registration happens on the detector's thread. Without this wait a test could fire a notice
    // while the handler is still empty, and calling an empty std::function throws.
    QTRY_VERIFY(power->registered);
}

// The reply starts with a marker because an empty reply is a real answer here: the controller
// gives it for commands it does not serve. A text that was never delivered thus looks different
// from a refused one.
std::string TestLoginController::send(const std::string &text, const std::string &from)
{
    CommunicationData reply(std::string("<not delivered>"));
    bus->call(Address(from), Address("LoginController"), CommunicationData(text), &reply);
    return reply.getMessage();
}

// Needs a logged-out controller. A failed QCOMPARE returns from this helper only; the failure is
// recorded, but the calling test runs on.
void TestLoginController::loginAs(const std::string &id, const std::string &password)
{
    QCOMPARE(QString::fromStdString(send(loginText(id, password))),
             QString::fromStdString("RES_LOGIN_AGENT{0}{" + EscapeSequence::encode(id) + ",\"\"}"));
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGON"));
}

// Opens a fresh store each time and lists the ids in slot order, so an index in the result is the
// position the account commands use as long as no free slot lies between.
std::vector<std::string> TestLoginController::accountIds()
{
    UserAccessSetting store(FAST);
    store.createDefaultUserAccessSetting(); // the keys a read looks for
    std::vector<std::string> ids;
    for (const int slot : store.readAccountSlots())
        ids.push_back(store.getUserAccessSettingData(slot)[KEY_USER_ID]);
    return ids;
}

// What each state takes: the reply to one text, state by state.
void TestLoginController::stateTables_data()
{
    // The state column says how stateTables() prepares the controller: "out" is freshly started,
    // "on" is logged in as Admin, "down" is logged in and then told that a shutdown has begun.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reply");

    const auto row = [](const char *name, const char *state, const std::string &text,
                        const std::string &reply) {
        QTest::newRow(name) << state << QString::fromStdString(text)
                            << QString::fromStdString(reply);
    };
    const std::string keepAlive = consoleTransfer("LoginController", "KEEP_ALIVE");
    const std::string count = consoleTransfer("LoginController", "GET_UPS_CONNECTED_COUNT");
    const std::string param = consoleTransfer("ShtdnController", "GET_SHUTDOWN_PARAM(0)");

    // Logged out, three commands are taken: a login, the UPS notice and the timeout value. The
    // rest is answered STATE_IS_LOGOUT, including a shutdown start, so a sequence that begins
    // without a session does not change the state.
    row("out: keep-alive", "out", keepAlive, "STATE_IS_LOGOUT");
    row("out: plain keep-alive", "out", "KEEP_ALIVE", "STATE_IS_LOGOUT");
    row("out: UPS count", "out", "GET_UPS_CONNECTED_COUNT", "STATE_IS_LOGOUT");
    row("out: transfer", "out", param, "STATE_IS_LOGOUT");
    row("out: logout", "out", consoleTransfer("LoginController", "LOGOUT_AGENT"),
        "STATE_IS_LOGOUT");
    row("out: shutdown start", "out", "NOTIFY_SHUTDOWN(0)", "STATE_IS_LOGOUT");
    row("out: unknown", "out", "WHATEVER", "STATE_IS_LOGOUT");
    row("out: UPS notice", "out", "NOTIFY_UPS_CONNECT_INFO(2)", "RES_NOTIFY_UPS_CONNECT_INFO{0}");
    row("out: timeout value", "out", "NOTIFY_SET_TIMEOUT_VALUE(5)",
        "RES_NOTIFY_SET_TIMEOUT_VALUE{0}");
    // A wrong password gets its own reply and not the state's refusal, since the login command
    // itself is served here.
    row("out: bad login", "out", loginText("Admin", "wrong"), "LOGON_FAIL");

    // Logged on, a command that is not served gets an empty reply and no state name. Logout
    // answers with an empty text too, so the reply alone does not tell the two apart.
    row("on: keep-alive", "on", keepAlive, "RES_KEEP_ALIVE{0}");
    row("on: UPS count before any notice", "on", count, "RES_GET_UPS_CONNECTED_COUNT{0}{0}");
    row("on: forwarded reply unchanged", "on", param, "RES_GET_SHUTDOWN_PARAM{0}{\"as sent\"}");
    row("on: unknown", "on", "WHATEVER", "");
    row("on: destination without receiver", "on",
        consoleTransfer("SchedulerComponent", "GET_SCHEDULE_LIST"), "");
    row("on: login", "on", loginText("Admin", "admin"), "ALREADY_LOGON");
    row("on: logout", "on", consoleTransfer("LoginController", "LOGOUT_AGENT"), "");

    // During a shutdown two commands are still taken, the UPS notice and NOTIFY_SHUTDOWN. The
    // reply to the latter carries no RES_ prefix.
    row("down: UPS notice", "down", "NOTIFY_UPS_CONNECT_INFO(3)", "RES_NOTIFY_UPS_CONNECT_INFO{0}");
    row("down: shutdown start again", "down", "NOTIFY_SHUTDOWN(0)", "NOTIFY_SHUTDOWN{0}");
    row("down: login", "down", loginText("Admin", "admin"), "STATE_IS_SHUTDOWN");
    row("down: keep-alive", "down", keepAlive, "STATE_IS_SHUTDOWN");
    row("down: transfer", "down", param, "STATE_IS_SHUTDOWN");
    row("down: timeout value", "down", "NOTIFY_SET_TIMEOUT_VALUE(5)", "STATE_IS_SHUTDOWN");
    // The handle is that of the live timer action, yet the expiry is refused: a timeout does not
    // end the session while the sequence runs.
    row("down: timer expiry", "down", "NOTIFY_TIMEOUT(7,1800000)", "STATE_IS_SHUTDOWN");
    // An empty text also falls through to the state's refusal.
    row("down: unknown", "down", "", "STATE_IS_SHUTDOWN");
}

void TestLoginController::stateTables()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(QString, reply);
    start();
    // "down" needs the login as well, because a logged-out controller refuses NOTIFY_SHUTDOWN(0).
    if (state != "out")
        loginAs("Admin", "admin");
    if (state == "down")
        QCOMPARE(QString::fromStdString(send("NOTIFY_SHUTDOWN(0)", "RetarderController")),
                 QString("NOTIFY_SHUTDOWN{0}"));
    const std::string before = controller->currentStateName();
    const int timeoutBefore = controller->timeoutCount();

    QCOMPARE(QString::fromStdString(send(text.toStdString())), reply);
    // Of the texts in the table, logout alone may move the controller to another state; refused
    // and repeated ones must leave it where it was.
    if (!text.contains("LOGOUT_AGENT"))
        QCOMPARE(controller->currentStateName(), before);
    // Shows that the refused NOTIFY_SET_TIMEOUT_VALUE(5) had no effect behind its reply; had it
    // been taken, the count would now be 300000.
    if (state == "down")
        QCOMPARE(controller->timeoutCount(), timeoutBefore);
}

// Guards the size and order of the command tables. Order matters because the first matching row
// decides, so a row inserted in the middle shifts the later ones and shows up here.
void TestLoginController::logonTableHoldsItsRows()
{
    // No controller is needed: the test asks for tables, names and the logged-out shutdown()
    // result, and sends no command through the states.
    StateLogon on(nullptr);
    StateLogout out(nullptr);
    StateShutdown down(nullptr);
    const auto rows = [](ILogonCompState &state) {
        // A row with a null format ends the table and is not counted.
        int n = 0;
        while (state.getDispatchTable()[n].format)
            ++n;
        return n;
    };
    QCOMPARE(rows(on), StateLogon::TABLE_ROWS);
    QCOMPARE(rows(out), 3);
    QCOMPARE(rows(down), 2);
    // Two calls must return the same table and not build a new one each time.
    QVERIFY(on.getDispatchTable() == on.getDispatchTable());
    // The name is spelled without a final N, and the other tests compare against this spelling.
    QCOMPARE(down.getStateName(), std::string("STATE_SHUTDOW"));
    // No change for a shutdown while logged out.
    QCOMPARE(int(out.shutdown()), -4);

    // Positions of the rows that do not forward (1-based, as listed).
    const std::map<int, std::string> special = {{1, "NOTIFY_SET_TIMEOUT_VALUE(%n)"},
                                                {6, "[%s][%s]LOGIN_AGENT"},
                                                {21, "[%s][%s]LOGOUT_AGENT"},
                                                {22, "NOTIFY_SHUTDOWN(%n)"},
                                                {23, "NOTIFY_TIMEOUT(%n,%n)"},
                                                {27, "GET_USER_PERMISSION_LIST"},
                                                {33, "SET_USER_PERMISSION_INFO(%n,%s,%s,%n,%s)"},
                                                {126, "NOTIFY_UPS_CONNECT_INFO(%n)"},
                                                {128, "GET_UPS_CONNECTED_COUNT"},
                                                {130, "KEEP_ALIVE"}};
    // The keys count from 1 and the array from 0, so key 1 is checked at index 0 and key 130 at
    // index 129.
    for (const auto &entry : special)
        QCOMPARE(std::string(on.getDispatchTable()[entry.first - 1].format), entry.second);
}

void TestLoginController::login_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("succeeds");

    // The id and the password must match exactly: another letter case or a trailing blank makes
    // the login fail.
    QTest::newRow("exact") << "Admin"
                           << "admin" << true;
    QTest::newRow("user id case") << "admin"
                                  << "admin" << false;
    QTest::newRow("trailing blank in the id") << "Admin "
                                              << "admin" << false;
    QTest::newRow("password case") << "Admin"
                                   << "Admin" << false;
    QTest::newRow("unknown id") << "nobody"
                                << "admin" << false;
    // login() writes this account with its last field false. Id and password both stand in the
    // file, but the slot is not in use, so they must not open a session.
    QTest::newRow("id held only by a free slot") << "ghost"
                                                 << "ghost" << false;
    // Both accounts called twin have their own password, so the result shows which slot was asked.
    // The lower one decides, and the search does not go on to the higher one when the password
    // fails.
    QTest::newRow("duplicate: the lower slot wins") << "twin"
                                                    << "first" << true;
    QTest::newRow("duplicate: the higher slot's password fails") << "twin"
                                                                 << "second" << false;
    // Characters that need escaping must survive the way to the controller and end as an ordinary
    // failed login.
    QTest::newRow("quote and line feed in the id") << "a\"b\nc"
                                                   << "x" << false;
}

void TestLoginController::login()
{
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(bool, succeeds);
    start({{"twin", "first", 1, ""}, {"twin", "second", 0, ""}, {"ghost", "ghost", 0, "", false}});

    const std::string reply = send(loginText(userId.toStdString(), password.toStdString()));
    if (succeeds) {
        QCOMPARE(QString::fromStdString(reply),
                 "RES_LOGIN_AGENT{0}{" +
                     QString::fromStdString(EscapeSequence::encode(userId.toStdString())) +
                     ",\"\"}");
        QCOMPARE(controller->currentStateName(), std::string("STATE_LOGON"));
        QCOMPARE(controller->logonUserId(), userId.toStdString());
        // A login creates the timer action first and then starts it under the handle from the
        // creation's reply, here 7. The order is part of the check, since a start needs that
        // handle.
        QCOMPARE(timer->received,
                 QStringList({"CREATE_TIMER_ACTION(LoginController,1800000,\"NOTIFY_TIMEOUT\","
                              "\"1800000\")",
                              "START_TIMER_ACTION(7)"}));
    } else {
        // A failed login must leave nothing behind: no user id, no changed state and no timer
        // action that could expire later.
        QCOMPARE(QString::fromStdString(reply), QString("LOGON_FAIL"));
        QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));
        QVERIFY(controller->logonUserId().empty());
        QVERIFY(timer->received.isEmpty());
    }
}

// While a session is open no second login succeeds, but the reply still tells whether the password
// was right.
void TestLoginController::secondLoginIsAlreadyLogon()
{
    start({{"oper", "pw", 0, ""}});
    loginAs("Admin", "admin");
    // Emptied after the first login, so the last check proves that none of the four attempts
    // touched the running session's timer.
    timer->received.clear();
    QCOMPARE(QString::fromStdString(send(loginText("oper", "pw"))), QString("ALREADY_LOGON"));
    // The UI server answers a wrong password as the right one, and learns
    // that it was wrong; so for an account that does not exist.
    QCOMPARE(QString::fromStdString(send(loginText("Admin", "bad"))),
             QString("ALREADY_LOGON_MISMATCH"));
    QCOMPARE(QString::fromStdString(send(loginText("nobody", "pw"))),
             QString("ALREADY_LOGON_MISMATCH"));
    // This is Admin's password under another id: it is checked against the account named in the
    // request, not the one logged on.
    QCOMPARE(QString::fromStdString(send(loginText("oper", "admin"))),
             QString("ALREADY_LOGON_MISMATCH"));
    QCOMPARE(controller->logonUserId(), std::string("Admin"));
    QVERIFY(timer->received.isEmpty());
}

void TestLoginController::bareDigestIsStoredSaltedAtLogin()
{
    start({{"oper", "pw", 0, ""}});
    // Makes sure the bare digest is there to begin with; otherwise the later check that it is gone
    // would prove nothing.
    QVERIFY(
        readIni(USER_ACCESS_SETTING_FILE_NAME).contains(QByteArray::fromStdString(md5Hex("pw"))));
    // The conversion happens within this login, so the file is read again right after it.
    loginAs("oper", "pw");
    const QByteArray file = readIni(USER_ACCESS_SETTING_FILE_NAME);
    QVERIFY(!file.contains(QByteArray::fromStdString(md5Hex("pw"))));
    QVERIFY(file.contains("pbkdf2-sha256$"));
    // Without the logout the next login would be answered ALREADY_LOGON. That second login shows
    // that the converted entry still accepts the same password.
    QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", "LOGOUT_AGENT"))),
             QString());
    loginAs("oper", "pw");
}

// An empty reaches column means that no fake may receive anything; a "UPS:" prefix moves the
// expectation from the shutdown fake to the UPS fake. The reply and the forwarding are checked
// apart, so a command that is carried out but answered with nothing would still fail.
void TestLoginController::transfers_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("reaches"); // what the shutdown controller receives

    const auto row = [](const char *name, const char *account, const std::string &text,
                        const std::string &reply, const std::string &reaches) {
        QTest::newRow(name) << account << QString::fromStdString(text)
                            << QString::fromStdString(reply) << QString::fromStdString(reaches);
    };
    const std::string setParam = "SET_SHUTDOWN_PARAM(1,60,0,0,0,0,0,0,0,0,0,0,\"1\")";
    const std::string setOption = "SET_SHUTDOWN_OPTION(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)";

    row("full access changes", "Admin", consoleTransfer("ShtdnController", setParam),
        "RES_SET_SHUTDOWN_PARAM{0}{\"as sent\"}", setParam);
    row("read-only reads", "viewer", consoleTransfer("ShtdnController", "GET_SHUTDOWN_PARAM(0)"),
        "RES_GET_SHUTDOWN_PARAM{0}{\"as sent\"}", "GET_SHUTDOWN_PARAM(0)");
    // The same command that Admin may send above: the account's level alone makes the difference,
    // and the shutdown fake must not see it.
    row("read-only may not change", "viewer", consoleTransfer("ShtdnController", setParam), "", "");
    row("read-only may not shut down", "viewer",
        consoleTransfer("ShtdnController", "EXEC_USER_SHUTDOWN(0)"), "", "");
    // The account's list is UA_STD,UA_EVE. It covers this command but not the one in the next row,
    // though both go to the same component.
    row("custom right of the screen", "planner", consoleTransfer("ShtdnController", setParam),
        "RES_SET_SHUTDOWN_PARAM{0}{\"as sent\"}", setParam);
    row("custom right of another screen", "planner", consoleTransfer("ShtdnController", setOption),
        "", "");
    // The controller answers this itself, so there is a reply although nothing is forwarded.
    row("custom: the top page is always there", "planner",
        consoleTransfer("LoginController", "GET_UPS_CONNECTED_COUNT"),
        "RES_GET_UPS_CONNECTED_COUNT{0}{0}", "");
    // Neither the rights nor the command is the reason here: the same text is accepted for the
    // shutdown controller and refused for this destination.
    row("wrong destination", "Admin", consoleTransfer("UPSController", setParam), "", "");
    // The outer name asks for a read while the inner text is a change. Both names must agree, or
    // the right would be judged on one command and another one carried out.
    row("inner name differs from the outer", "Admin",
        "[\"ShtdnController\"][\"" + setParam + "\"]GET_SHUTDOWN_PARAM", "", "");
    // Matched by the row GET_SHUTDOWN_PARAM, which comes first.
    row("a row whose name is a prefix", "Admin",
        consoleTransfer("UPSController", "GET_SHUTDOWN_PARAM_GRAYOUT(\"1\")"), "UNKNOWN_COMMAND",
        "UPS:GET_SHUTDOWN_PARAM_GRAYOUT(\"1\")");
    // Here the inner command is a valid one and the outer name has an extra letter, so matching
    // the start of a listed name is not enough.
    row("name with a tail", "Admin",
        "[\"ShtdnController\"][\"GET_SHUTDOWN_PARAM(0)\"]GET_SHUTDOWN_PARAMX", "", "");
    // From here on full access does not help: these destinations and commands are not open to a
    // console's transfer, whoever is logged on.
    row("retarder", "Admin",
        consoleTransfer("RetarderController", "SET_RETARD(ShtdnController,0,\"EXEC\")"), "", "");
    // A listed read command cannot be used to reach the retarder either: the destination is
    // checked along with the name.
    row("retarder under a console name", "Admin",
        "[\"RetarderController\"][\"GET_SHUTDOWN_PARAM(0)\"]GET_SHUTDOWN_PARAM", "", "");
    row("timer service", "Admin", consoleTransfer("TimerController", "DELETE_TIMER_ACTION(7)"), "",
        "");
    row("UPS output off", "Admin",
        consoleTransfer("UPSController", "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(0,0,0)"), "", "");
    row("event log write", "Admin",
        consoleTransfer("EventLogComponent", "EVENTLOG(2001,\"forged\")"), "", "");
}

void TestLoginController::transfers()
{
    QFETCH(QString, account);
    QFETCH(QString, text);
    QFETCH(QString, reply);
    QFETCH(QString, reaches);
    start({{"viewer", "v", 1, ""}, {"planner", "p", 2, "UA_STD,UA_EVE"}});
    // Apart from Admin, each account's password is the first letter of its name: "v" for viewer,
    // "p" for planner.
    loginAs(account.toStdString(), account == "Admin" ? "admin" : account.left(1).toStdString());

    QCOMPARE(QString::fromStdString(send(text.toStdString())), reply);
    const bool toUps = reaches.startsWith("UPS:");
    // mid(4) drops the "UPS:" mark. Both fakes are compared, so a text that arrives at the wrong
    // one fails as surely as a missing one.
    const QStringList expected =
        reaches.isEmpty() ? QStringList() : QStringList(reaches.mid(toUps ? 4 : 0));
    QCOMPARE(shutdown->received, toUps ? QStringList() : expected);
    QCOMPARE(ups->received, toUps ? expected : QStringList());
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGON"));
}

void TestLoginController::internalNoticesNeverComeThroughATransfer()
{
    start();
    loginAs("Admin", "admin");
    // Holds the create and start messages of the login; the list must still be the same after all
    // the refused notices.
    const QStringList sent = timer->received;
    // Each notice would leave a trace if it were taken: a new state, a logout of the live action
    // 7, a timeout of 60000 or a UPS count of 9. The checks after the loop look for each of these.
    for (const char *inner :
         {"NOTIFY_SHUTDOWN(0)", "NOTIFY_SHUTDOWN(1)", "NOTIFY_TIMEOUT(7,1800000)",
          "NOTIFY_SET_TIMEOUT_VALUE(1)", "NOTIFY_UPS_CONNECT_INFO(9)"}) {
        // Under the keep-alive's name, and under the notice's own.
        const std::string disguised =
            "[\"LoginController\"][\"" + std::string(inner) + "\"]KEEP_ALIVE";
        QCOMPARE(QString::fromStdString(send(disguised)), QString());
        QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", inner))),
                 QString());
    }
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGON"));
    QCOMPARE(controller->timeoutCount(), 1800000);
    QCOMPARE(timer->received, sent);
    QCOMPARE(
        QString::fromStdString(send(consoleTransfer("LoginController", "GET_UPS_CONNECTED_COUNT"))),
        QString("RES_GET_UPS_CONNECTED_COUNT{0}{0}"));
}

void TestLoginController::noticeDuringAForwardedCommandIsTaken()
{
    start();
    loginAs("Admin", "admin");
    // The shutdown controller's work runs events, and the retarder's notice
    // of a starting sequence is delivered meanwhile.
    std::string nested;
    // Runs while the outer send() is still inside the controller, so the notice is a nested call.
    // The controller has to serve it there and then and must not refuse it because a forward is
    // under way.
    shutdown->answer = [this, &nested](const std::string &) {
        nested = send("NOTIFY_SHUTDOWN(0)", "RetarderController");
        return std::string("RES_EXEC_USER_SHUTDOWN{0}");
    };
    // The outer reply still comes back unchanged, although the state moved to shutdown while the
    // command was being carried out.
    QCOMPARE(
        QString::fromStdString(send(consoleTransfer("ShtdnController", "EXEC_USER_SHUTDOWN(0)"))),
        QString("RES_EXEC_USER_SHUTDOWN{0}"));
    QCOMPARE(QString::fromStdString(nested), QString("NOTIFY_SHUTDOWN{0}"));
    QCOMPARE(controller->currentStateName(), std::string("STATE_SHUTDOW"));
}

void TestLoginController::searchesLeftOpenEndWithTheLogon_data()
{
    QTest::addColumn<bool>("answeredLater");
    QTest::newRow("answered within the call") << false;
    // As the logs do for a console: on their own thread, answered through
    // the console's completion after the call.
    QTest::newRow("answered after the call") << true;
}

// A console that goes without ending its log searches leaves them to its
// logon's end; the ones it ended itself, or that INIT dropped, stay ended.
void TestLoginController::searchesLeftOpenEndWithTheLogon()
{
    QFETCH(bool, answeredLater);
    // Handles are given out as 512, 513, 514 and so on, so the ended ones can be told by number.
    int nextHandle = 512;
    ups.reset(); // its address goes with it
    // Reset comes first because an assignment alone would construct the new fake while the old one
    // still held the same bus name.
    ups = std::make_unique<FakeComponent>(bus.get(), "UPSController", [&](const std::string &m) {
        const std::string name = commandNameOf(m);
        const std::string reply =
            name == "BEGIN_SEARCH_DATALOG"
                ? "RES_BEGIN_SEARCH_DATALOG{0}{" + std::to_string(nextHandle++) + "}{0}"
                : "RES_" + name + "{0}";
        // With no one ready to accept a later answer the fake replies within the call; this is the
        // path of the first data row.
        if (!DeferredReply::available())
            return reply;
        // Taking the completion claims the answer for later. The zero timer runs it from the event
        // loop, after the call has returned, and the captures are copies because the locals are
        // gone by then.
        DeferredReply::Completion completion = DeferredReply::take();
        QTimer::singleShot(0, [completion, reply] { completion(reply); });
        return std::string();
    });
    const auto forward = [&](const std::string &inner) {
        const std::string text = consoleTransfer("UPSController", inner);
        if (!answeredLater)
            return send(text);
        std::string answer = "<no answer>";
        bool answered = false;
        // Offers a later answer for the duration of the send. It lives until the function returns,
        // so the completion can still fill in the two locals.
        DeferredReply::Scope scope([&](const std::string &reply) {
            answer = reply;
            answered = true;
        });
        const std::string immediate = send(text);
        // If nobody claimed the later answer, the marked text makes the first comparison fail; the
        // second data row cannot pass by way of the direct path.
        if (!scope.taken())
            return "answered within the call: " + immediate;
        // QTRY_VERIFY_WITH_TIMEOUT uses a plain return when it fails, which a function returning a
        // string does not allow, so it gets a void lambda of its own.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, 5000); }();
        return answer;
    };
    const std::string range = "(2024-03-01 00:00:00.000,2024-04-01 00:00:00.000)";
    start();
    loginAs("Admin", "admin");
    QCOMPARE(QString::fromStdString(forward("BEGIN_SEARCH_DATALOG" + range)),
             QString("RES_BEGIN_SEARCH_DATALOG{0}{512}{0}"));
    // These two searches get handles 513 and 514. After 513 is ended, 512 and 514 are left open,
    // and the logout ends them in the order they were begun.
    forward("BEGIN_SEARCH_DATALOG" + range);
    forward("BEGIN_SEARCH_DATALOG" + range);
    forward("END_SEARCH_DATALOG(513)");
    // Emptied just before the logout, so that what follows was sent by the logout itself.
    ups->received.clear();
    send(consoleTransfer("LoginController", "LOGOUT_AGENT"));
    QCOMPARE(ups->received, (QStringList{"END_SEARCH_DATALOG(512)", "END_SEARCH_DATALOG(514)"}));

    loginAs("Admin", "admin");
    forward("BEGIN_SEARCH_DATALOG" + range);
    // INIT drops the search just begun, and the controller must forget its handle as well; ending
    // it again at logout would send a text that is not expected below.
    forward("INIT_SEARCH_DATALOG");
    ups->received.clear();
    send(consoleTransfer("LoginController", "LOGOUT_AGENT"));
    QCOMPARE(ups->received, QStringList());
}

void TestLoginController::shutdownSequence()
{
    start();
    loginAs("Admin", "admin");
    // Sent before the shutdown on purpose: the count of 2 is asked for again at the end of the
    // test.
    QCOMPARE(QString::fromStdString(send("NOTIFY_UPS_CONNECT_INFO(2)", "UPSController")),
             QString("RES_NOTIFY_UPS_CONNECT_INFO{0}"));
    timer->received.clear();
    QCOMPARE(QString::fromStdString(send("NOTIFY_SHUTDOWN(0)", "RetarderController")),
             QString("NOTIFY_SHUTDOWN{0}"));
    QCOMPARE(controller->currentStateName(), std::string("STATE_SHUTDOW"));
    QVERIFY(timer->received.isEmpty()); // the timer action stays
    QCOMPARE(controller->timerHandle(), 7);

    // The argument 1 ends the sequence that 0 began. Only now is the session closed and its timer
    // action deleted.
    QCOMPARE(QString::fromStdString(send("NOTIFY_SHUTDOWN(1)", "RetarderController")),
             QString("NOTIFY_SHUTDOWN{0}"));
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));
    QCOMPARE(timer->received, QStringList("DELETE_TIMER_ACTION(7)"));
    QVERIFY(controller->logonUserId().empty());

    // Logged out when a sequence starts: a console may log on meanwhile.
    QCOMPARE(QString::fromStdString(send("NOTIFY_SHUTDOWN(0)", "RetarderController")),
             QString("STATE_IS_LOGOUT"));
    // The count survives the logout and the new login: it belongs to the controller and not to a
    // session.
    loginAs("Admin", "admin");
    QCOMPARE(
        QString::fromStdString(send(consoleTransfer("LoginController", "GET_UPS_CONNECTED_COUNT"))),
        QString("RES_GET_UPS_CONNECTED_COUNT{0}{2}"));
}

void TestLoginController::timerCommands()
{
    start();
    loginAs("Admin", "admin");
    timer->received.clear();
    // Staying alive restarts the same action by a stop and a start; the handle remains 7 and no
    // new action is created.
    QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", "KEEP_ALIVE"))),
             QString("RES_KEEP_ALIVE{0}"));
    QCOMPARE(timer->received, QStringList({"STOP_TIMER_ACTION(7)", "START_TIMER_ACTION(7)"}));

    timer->received.clear();
    // The value counts minutes and the timer milliseconds: 5 * 60000 = 300000. The action is
    // stopped before its data changes and started after, and the new time also travels as the text
    // the expiry will carry.
    QCOMPARE(QString::fromStdString(send("NOTIFY_SET_TIMEOUT_VALUE(5)")),
             QString("RES_NOTIFY_SET_TIMEOUT_VALUE{0}"));
    QCOMPARE(timer->received,
             QStringList({"STOP_TIMER_ACTION(7)",
                          "UPDATE_ACTION_DATA(7,LoginController,300000,\"NOTIFY_TIMEOUT\","
                          "\"300000\")",
                          "START_TIMER_ACTION(7)"}));

    timer->received.clear();
    // The expiry names the live handle 7, so it logs out. The action is deleted and the handle
    // goes back to -1, the mark for having none.
    QCOMPARE(QString::fromStdString(send("NOTIFY_TIMEOUT(7,300000)", "TimerController")),
             QString());
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));
    QCOMPARE(timer->received, QStringList("DELETE_TIMER_ACTION(7)"));
    QCOMPARE(controller->timerHandle(), -1);

    // Logging out again sends nothing: there is no action left.
    timer->received.clear();
    send(consoleTransfer("LoginController", "LOGOUT_AGENT"));
    QVERIFY(timer->received.isEmpty());
}

// A late expiry from an earlier session must not close the current one; the handle in the notice
// tells them apart.
void TestLoginController::staleTimeoutNoticeKeepsNewerLogon()
{
    start();
    // Makes the service refuse the deletion, the case in which an old action can outlive its
    // session.
    timer->deleteAnswer = "FAILED";
    loginAs("Admin", "admin");
    QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", "LOGOUT_AGENT"))),
             QString());
    QCOMPARE(controller->timerHandle(), -1); // cleared although the service said FAILED
    loginAs("Admin", "admin");
    QCOMPARE(controller->timerHandle(), 8);

    // The first logon's action fires late.
    QCOMPARE(QString::fromStdString(send("NOTIFY_TIMEOUT(7,1800000)", "TimerController")),
             QString());
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGON"));
    QCOMPARE(controller->timerHandle(), 8);
    // The same notice with the current handle 8 does log out, so it was the handle that made the
    // first one void.
    send("NOTIFY_TIMEOUT(8,1800000)", "TimerController");
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));
}

void TestLoginController::timeoutSetWhileLoggedOutWaitsForLogin()
{
    start();
    QCOMPARE(QString::fromStdString(send("NOTIFY_SET_TIMEOUT_VALUE(5)")),
             QString("RES_NOTIFY_SET_TIMEOUT_VALUE{0}"));
    // Without an action there is nothing to update: the value is kept, and the login below creates
    // its action with 300000.
    QVERIFY(timer->received.isEmpty());
    loginAs("Admin", "admin");
    QCOMPARE(timer->received.value(0),
             QString("CREATE_TIMER_ACTION(LoginController,300000,\"NOTIFY_TIMEOUT\",\"300000\")"));
}

// Checks the LogonTimeout messages against the real service, so that the fake's idea of them is
// not the only proof.
void TestLoginController::timeoutWithTheRealTimerService()
{
    // Frees the name TimerController on the bus for the real service. start() is not called here,
    // so the name LoginController is free too, and a fake can take it to receive the expiry.
    timer.reset();
    TimerController service(bus.get(), nullptr, 20);
    FakeComponent owner(bus.get(), "LoginController", [](auto &) { return std::string(); });
    LogonTimeout timeout(bus.get(), 100);
    timeout.createTimer();
    QVERIFY(timeout.handle() >= 0);
    // The wait keeps the event loop running while the 100 ms action expires; the notice must carry
    // the handle and the time back.
    QTRY_COMPARE_WITH_TIMEOUT(owner.received.size(), 1, 5000);
    QCOMPARE(owner.received.first(), QString("NOTIFY_TIMEOUT(%1,100)").arg(timeout.handle()));
}

void TestLoginController::timerServiceMissing()
{
    timer.reset();
    LogonTimeout timeout(bus.get(), 1000);
    timeout.createTimer();
    QCOMPARE(timeout.handle(), -1);
    timeout.updateTimer(); // creates again, still without a service
    QCOMPARE(timeout.handle(), -1);

    // The answer "x1" is not a number, so it yields no handle. The one message received is the
    // creation; a start would have had no action to name.
    FakeComponent garbled(bus.get(), "TimerController", [](auto &) { return std::string("x1"); });
    timeout.createTimer();
    QCOMPARE(timeout.handle(), -1);
    QCOMPARE(garbled.received.size(), 1); // no start without a handle
    // With the handle at -1, stopping and deleting send nothing, so the count stays at 1.
    timeout.stopTimer();
    timeout.deleteTimer();
    QCOMPARE(garbled.received.size(), 1);
}

void TestLoginController::accountReplies()
{
    start();
    loginAs("Admin", "admin");
    const auto viaConsole = [this](const std::string &inner) {
        return QString::fromStdString(send(consoleTransfer("LoginController", inner)));
    };
    // After the id come the account's level and a flag, which is 1 for Admin and 0 for the account
    // added below.
    QCOMPARE(viaConsole("GET_USER_PERMISSION_LIST"),
             QString("RES_GET_USER_PERMISSION_LIST{0}{0,\"Admin\",0,1}"));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_UI_INFO(\"Admin\")"),
             QString("RES_GET_USER_PERMISSION_UI_INFO{0}{0,\"\",0}"));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_INFO(0)"),
             QString::fromStdString(accountRecord("Admin", "1", "0", {""})));
    // Position 0 is the sole account so far, so 1 lies outside the list and is answered with -1.
    QCOMPARE(viaConsole("GET_USER_PERMISSION_INFO(1)"),
             QString("RES_GET_USER_PERMISSION_INFO{-1}"));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_UI_INFO(\"nobody\")"),
             QString("RES_GET_USER_PERMISSION_UI_INFO{-1}"));

    // An id with a quote and a backslash, and a rights list of two names.
    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(-1,\"o\\\"k\\\\\",\"pw\",2,"
                        "\"UA_TOP,NO,UA_EVE,NO\")"),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_LIST"),
             QString("RES_GET_USER_PERMISSION_LIST{0}{0,\"Admin\",0,1}{0,\"o\\\"k\\\\\",2,0}"));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_INFO(1)"),
             QString::fromStdString(accountRecord("o\"k\\", "0", "2", {"UA_TOP", "UA_EVE"})));
    // Only the session's own rights are answered.
    QCOMPARE(viaConsole("GET_USER_PERMISSION_UI_INFO(\"o\\\"k\\\\\")"),
             QString("RES_GET_USER_PERMISSION_UI_INFO{-1}"));
    // No reply carries the stored password.
    QVERIFY(!viaConsole("GET_USER_PERMISSION_INFO(1)").contains("pbkdf2"));

    // 25 names no console offers: refused, the stored rights kept.
    std::string many;
    // Builds R0,R1 up to R24.
    for (int i = 0; i < 25; ++i)
        many += (i ? "," : "") + ("R" + std::to_string(i));
    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(1,\"o\\\"k\\\\\",\"\",2,\"" + many + "\")"),
             QString("RES_SET_USER_PERMISSION_INFO{-1}"));
    // The refusal covers the whole request: the record is the same as before it.
    QCOMPARE(viaConsole("GET_USER_PERMISSION_INFO(1)"),
             QString::fromStdString(accountRecord("o\"k\\", "0", "2", {"UA_TOP", "UA_EVE"})));
}

// Follows the accounts through an addition, a change, a repeated change and a deletion, looking at
// the file after each step that alters it and at the log in the end.
void TestLoginController::addChangeDelete()
{
    start({{"one", "1", 1, ""}, {"two", "2", 2, "UA_TOP"}});
    loginAs("Admin", "admin");
    const auto viaConsole = [this](const std::string &inner) {
        return QString::fromStdString(send(consoleTransfer("LoginController", inner)));
    };
    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(-1,\"three\",\"3\",1,\"NO,NO\")"),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));
    QCOMPARE(accountIds(), (std::vector<std::string>{"Admin", "one", "two", "three"}));
    {
        // A store of its own reads what is on disk. Slot 3 is the new account, after Admin, one
        // and two; its rights were sent as "NO,NO" and are stored as an empty list.
        UserAccessSetting store(FAST);
        store.createDefaultUserAccessSetting();
        store.readAccountSlots();
        QCOMPARE(store.getUserAccessSettingData(3)[KEY_CUSTOM_AUTHORITY_LIST], std::string());
        // The check takes the digest of the password, not the password itself.
        QVERIFY(store.verifyPassword(3, md5Hex("3")));
    }

    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(1,\"uno\",\"\",2,\"UA_DAT\")"),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));
    QCOMPARE(accountIds(), (std::vector<std::string>{"Admin", "uno", "two", "three"}));
    {
        UserAccessSetting store(FAST);
        store.createDefaultUserAccessSetting();
        store.readAccountSlots();
        QCOMPARE(store.getUserAccessSettingData(1)[KEY_ACCESS_AUTHORITY], std::string("2"));
        QVERIFY(store.verifyPassword(1, md5Hex("1"))); // an empty password keeps the stored one
        // The neighbouring slot must keep its rights when slot 1 is changed.
        QCOMPARE(store.getUserAccessSettingData(2)[KEY_CUSTOM_AUTHORITY_LIST],
                 std::string("UA_TOP"));
    }

    // The same values again, the password left empty: nothing changed, and
    // nothing is logged as changed.
    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(1,\"uno\",\"\",2,\"UA_DAT\")"),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));

    // The later accounts move up: two is now at position 1 and three at position 2, so a position
    // held from before a deletion may name another account.
    QCOMPARE(viaConsole("DELETE_USER_PERMISSION_INFO(1)"),
             QString("RES_DELETE_USER_PERMISSION_INFO{0}"));
    QCOMPARE(accountIds(), (std::vector<std::string>{"Admin", "two", "three"}));
    QCOMPARE(viaConsole("GET_USER_PERMISSION_LIST"),
             QString("RES_GET_USER_PERMISSION_LIST{0}{0,\"Admin\",0,1}{0,\"two\",2,0}"
                     "{0,\"three\",1,0}"));

    const QString log = viaConsole("GET_USER_PERMISSION_LOG");
    QVERIFY(log.startsWith("RES_GET_USER_PERMISSION_LOG{0}{"));
    QVERIFY(log.contains(",0,\"[three]\"}"));
    QVERIFY(log.contains(",1,\"[uno]\"}"));
    QVERIFY(log.contains(",2,\"[uno]\"}"));
    // One brace belongs to the {0} result and three to the entries for adding, changing and
    // deleting. The repeated change has none; if it were logged, the count would be 5.
    QCOMPARE(log.count('{'), 4);
}

void TestLoginController::accountRefusals_data()
{
    // The store holds Admin at position 0 and one at position 1, so 3 and 5 lie outside the list.
    QTest::addColumn<QString>("inner");

    QTest::newRow("delete the built-in administrator") << "DELETE_USER_PERMISSION_INFO(0)";
    QTest::newRow("rename the built-in administrator")
        << "SET_USER_PERMISSION_INFO(0,\"Boss\",\"\",0,\"\")";
    QTest::newRow("lower the built-in administrator's level")
        << "SET_USER_PERMISSION_INFO(0,\"Admin\",\"\",1,\"\")";
    QTest::newRow("add a used user id") << "SET_USER_PERMISSION_INFO(-1,\"one\",\"x\",1,\"\")";
    QTest::newRow("change to another slot's user id")
        << "SET_USER_PERMISSION_INFO(1,\"Admin\",\"x\",1,\"\")";
    QTest::newRow("position outside the list")
        << "SET_USER_PERMISSION_INFO(5,\"new\",\"x\",1,\"\")";
    QTest::newRow("delete outside the list") << "DELETE_USER_PERMISSION_INFO(3)";
    QTest::newRow("empty user id") << "SET_USER_PERMISSION_INFO(-1,\"\",\"x\",1,\"\")";
}

void TestLoginController::accountRefusals()
{
    QFETCH(QString, inner);
    start({{"one", "1", 1, ""}});
    loginAs("Admin", "admin");
    // Taken after the login, because a login can itself rewrite a stored password.
    const QByteArray before = readIni(USER_ACCESS_SETTING_FILE_NAME);
    const std::string prefix = inner.startsWith("DELETE") ? "RES_DELETE_USER_PERMISSION_INFO"
                                                          : "RES_SET_USER_PERMISSION_INFO";
    QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", inner.toStdString()))),
             QString::fromStdString(prefix + "{-1}"));
    QCOMPARE(readIni(USER_ACCESS_SETTING_FILE_NAME), before);
    // A refused command must not create the log file at all.
    QVERIFY(!QFile::exists(QString::fromStdString(UserAccessLog().filePath())));
}

void TestLoginController::accountLogTroubleReachesTheEventLog_data()
{
    QTest::addColumn<bool>("foreignFile");
    QTest::addColumn<QString>("said");
    // Tests run as root: "another user" is an unprivileged uid.
    QTest::newRow("file another user made") << true << "was not the agent's own; moved aside to";
    QTest::newRow("folder in its place") << false << "could not be written; an entry is lost";
}

void TestLoginController::accountLogTroubleReachesTheEventLog()
{
    QFETCH(bool, foreignFile);
    QFETCH(QString, said);
    // Takes the event log's place on the bus before the controller starts, so the report has a
    // receiver.
    FakeComponent eventLog(bus.get(), "EventLogComponent",
                           [](auto &) { return std::string("SUCCESSFUL"); });
    start();
    const QString path = QString::fromStdString(UserAccessLog().filePath());
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (foreignFile) {
        QFile planted(path);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("{forged}\n");
        planted.close();
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    } else {
        // A folder under the file's name cannot be opened for writing, not even by root, so the
        // entry cannot be stored.
        QVERIFY(QDir().mkdir(path));
    }
    loginAs("Admin", "admin");
    // Trouble with the log does not undo or refuse the account change itself.
    QCOMPARE(QString::fromStdString(send(consoleTransfer(
                 "LoginController", "SET_USER_PERMISSION_INFO(-1,\"new\",\"x\",1,\"\")"))),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));

    // Written off the main thread; the trouble is told from there after.
    QTRY_COMPARE_WITH_TIMEOUT(eventLog.received.size(), 1, 5000);
    QVERIFY2(eventLog.received[0].startsWith("EVENTLOG(3027,") &&
                 eventLog.received[0].contains(said),
             qPrintable(eventLog.received[0]));
    if (foreignFile) {
        // The entry went to a new file of the agent's own.
        QCOMPARE(QFileInfo(path).ownerId(), ::getuid());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("[new]") && !text.contains("forged"));
    }
}

void TestLoginController::accountCommandsNeedTheRight()
{
    // Admin takes position 0, so viewer to boss stand at 1 to 4, and the commands on position 4
    // below aim at boss, an account with full access.
    start({{"viewer", "v", 1, ""},
           {"custom", "c", 2, "UA_TOP,UA_EVE"},
           {"manager", "m", 2, "UA_USE_ACC"},
           {"boss", "b", 0, ""}});
    const std::string add = "SET_USER_PERMISSION_INFO(-1,\"new\",\"x\",1,\"\")";

    // Without the right the console's transfer is not forwarded, and the
    // command sent on the bus directly is refused by the account check.
    for (const auto &account : {std::make_pair("viewer", "v"), std::make_pair("custom", "c")}) {
        loginAs(account.first, account.second);
        const QByteArray before = readIni(USER_ACCESS_SETTING_FILE_NAME);
        QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", add))), QString());
        // This goes to the controller without the transfer, so the transfer's check does not apply
        // and the account check has to refuse it by itself. It answers -1, where the refused
        // transfer answers with nothing.
        QCOMPARE(QString::fromStdString(send(add)), QString("RES_SET_USER_PERMISSION_INFO{-1}"));
        QCOMPARE(QString::fromStdString(send("DELETE_USER_PERMISSION_INFO(4)")),
                 QString("RES_DELETE_USER_PERMISSION_INFO{-1}"));
        QCOMPARE(readIni(USER_ACCESS_SETTING_FILE_NAME), before);
        // Needed before the next login, which would otherwise be answered ALREADY_LOGON.
        send(consoleTransfer("LoginController", "LOGOUT_AGENT"));
    }

    // The account manager may add others, but grants no full access and
    // leaves full-access accounts alone.
    loginAs("manager", "m");
    // Level 0 is full access, as boss has it. The add command accepted further down differs in
    // asking for level 1.
    QCOMPARE(QString::fromStdString(send(consoleTransfer(
                 "LoginController", "SET_USER_PERMISSION_INFO(-1,\"top\",\"x\",0,\"\")"))),
             QString("RES_SET_USER_PERMISSION_INFO{-1}"));
    QCOMPARE(QString::fromStdString(
                 send(consoleTransfer("LoginController", "DELETE_USER_PERMISSION_INFO(4)"))),
             QString("RES_DELETE_USER_PERMISSION_INFO{-1}"));
    QCOMPARE(QString::fromStdString(send(consoleTransfer("LoginController", add))),
             QString("RES_SET_USER_PERMISSION_INFO{0}"));
    QCOMPARE(accountIds(),
             (std::vector<std::string>{"Admin", "viewer", "custom", "manager", "boss", "new"}));
}

void TestLoginController::lastFullAccessAccountStays()
{
    // A store whose built-in administrator was removed by hand.
    writeIni(USER_ACCESS_SETTING_FILE_NAME,
             accountFileWith({{"boss", "b", 0, ""}, {"viewer", "v", 1, ""}}, false));
    // Called without accounts, so it leaves the file written above alone. With no built-in
    // administrator, boss is at position 0.
    start();
    loginAs("boss", "b");
    const QByteArray before = readIni(USER_ACCESS_SETTING_FILE_NAME);
    const auto viaConsole = [this](const std::string &inner) {
        return QString::fromStdString(send(consoleTransfer("LoginController", inner)));
    };
    // Deleting this account and lowering its level would both leave nobody with full access, so
    // both are refused and the file stays as it is.
    QCOMPARE(viaConsole("DELETE_USER_PERMISSION_INFO(0)"),
             QString("RES_DELETE_USER_PERMISSION_INFO{-1}"));
    QCOMPARE(viaConsole("SET_USER_PERMISSION_INFO(0,\"boss\",\"\",1,\"\")"),
             QString("RES_SET_USER_PERMISSION_INFO{-1}"));
    QCOMPARE(readIni(USER_ACCESS_SETTING_FILE_NAME), before);
    // Another account can still be deleted, so it is not the whole store that is locked.
    QCOMPARE(viaConsole("DELETE_USER_PERMISSION_INFO(1)"),
             QString("RES_DELETE_USER_PERMISSION_INFO{0}"));
    QCOMPARE(accountIds(), std::vector<std::string>{"boss"});
}

void TestLoginController::sleepLogsOutBeforeTheNoticeReturns()
{
    start();
    loginAs("Admin", "admin");
    std::atomic<bool> loggedOutAtReturn{false};
    // Read on the detector's thread as soon as the handler has returned. It is true only if the
    // handler waited for the logout; one that merely queued it could return too early.
    power->afterNotice = [&] {
        loggedOutAtReturn = controller->currentStateName() == "STATE_LOGOUT";
    };
    timer->received.clear();
    power->fire(PMEventSource::SystemWillSleep);
    QTRY_VERIFY_WITH_TIMEOUT(power->handled, 5000);
    QVERIFY(loggedOutAtReturn);
    QCOMPARE(timer->received, QStringList("DELETE_TIMER_ACTION(7)"));

    // Sleep while shutting down ends in logged out too.
    loginAs("Admin", "admin");
    // Puts the controller into its shutdown state, where a timer expiry is refused; the sleep
    // notice must get through all the same.
    send("NOTIFY_SHUTDOWN(0)", "RetarderController");
    power->fire(PMEventSource::SystemWillSleep);
    QTRY_VERIFY_WITH_TIMEOUT(power->handled, 5000);
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));
}

void TestLoginController::wakeWhileLoggedOutSendsNothing()
{
    start();
    power->fire(PMEventSource::SystemWillPowerOn);
    QTRY_VERIFY_WITH_TIMEOUT(power->handled, 5000);
    // The logout was queued before the notice returned.
    QCoreApplication::processEvents();
    QVERIFY(timer->received.isEmpty());
    QCOMPARE(controller->currentStateName(), std::string("STATE_LOGOUT"));

    loginAs("Admin", "admin");
    power->fire(PMEventSource::SystemWillPowerOn);
    // On waking the notice does not wait for the logout, so the state is polled; for sleep it is
    // already settled when the notice returns.
    QTRY_COMPARE_WITH_TIMEOUT(controller->currentStateName(), std::string("STATE_LOGOUT"), 5000);
}

// Gives the tests a QCoreApplication, whose event loop the timers and queued calls need, without
// requiring a display.
QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_logincontroller.moc"
