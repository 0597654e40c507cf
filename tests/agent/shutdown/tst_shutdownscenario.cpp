// The shutdown controller on a real bus with the real timer service,
// retarder, event log and OS controller, short waits, and recording stand-ins
// for the components that do not exist here (UPS, tray, scheduler, login,
// scripts).

#include "AddressBuilder.h"
#include "Communication.h"
#include "EventLogComponent.h"
#include "OSController.h"
#include "RetarderController.h"
#include "ShutdownController.h"
#include "ShutdownStateMachine.h"
#include "TimerController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
// Sets just the instance name, so the fakes, the taps and the senders in these tests are all
// addressed in the same way.
Address addr(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// Everything that reaches the recorded components, in order, as
// "to: message", with the time since the log started.
struct TrafficLog
{
    // One received message and the milliseconds from the clock's start to its arrival.
    struct Entry
    {
        qint64 ms;
        QString text;
    };

    // The clock starts once, with the test object, and clear() does not restart it. Times are
    // therefore useful as differences between entries, not on their own.
    TrafficLog() { clock.start(); }
    void add(const std::string &to, const std::string &message)
    {
        entries.push_back({clock.elapsed(), QString::fromStdString(to + ": " + message)});
    }
    // Keeps the order of arrival and matches anywhere in "to: message", so a part can name the
    // receiver, the command or both. An empty part matches every entry.
    QStringList texts(const QString &part = QString()) const
    {
        QStringList result;
        for (const Entry &entry : entries) {
            if (entry.text.contains(part))
                result << entry.text;
        }
        return result;
    }
    // When the first entry holding the text arrived; -1 when none did.
    qint64 when(const QString &part) const
    {
        for (const Entry &entry : entries) {
            if (entry.text.contains(part))
                return entry.ms;
        }
        return -1;
    }
    void clear() { entries.clear(); }

    QElapsedTimer clock;
    std::vector<Entry> entries;
};

// A neighbour that does not exist yet: registers, records, answers. The
// answer "RES" answers each command as done: "RES_<name>{0}".
class FakeComponent : public Receivable
{
public:
    // Registers on the bus at once. The bus and the log are borrowed and must outlive this object,
    // since the destructor disconnects from the bus.
    FakeComponent(Communication *bus, const std::string &name, TrafficLog *log, std::string answer)
        : bus(bus), name(name), log(log), answer(std::move(answer))
    {
        bus->connect(addr(name), this);
    }
    ~FakeComponent() override { bus->disconnect(addr(name), this); }
    CommunicationData receive(CommunicationData message) override
    {
        // Recorded before answering, so the log holds the message whatever the answer is.
        log->add(name, message.getMessage());
        if (answer != "RES")
            return CommunicationData(answer);
        // Cuts the arguments off: "SET_SHUTDOWN_EXEC_TIME(183)" is answered with
        // "RES_SET_SHUTDOWN_EXEC_TIME{0}". Without a parenthesis, find returns npos and the whole
        // text is taken as the name.
        const std::string text = message.getMessage();
        return CommunicationData("RES_" + text.substr(0, text.find('(')) + "{0}");
    }

    Communication *bus;
    std::string name;
    TrafficLog *log;
    std::string answer;
};

// Stands in front of a real component and records what reaches it.
class Tap : public Receivable
{
public:
    // The real component must already be connected under this name, because the tap takes over its
    // address. It stays owned by the test and must outlive the tap.
    Tap(Communication *bus, const std::string &name, Receivable *real, TrafficLog *log)
        : bus(bus), name(name), real(real), log(log)
    {
        bus->switchReceiver(addr(name), this);
    }
    // Gives the address back, which is why the taps have to go before the components they cover.
    ~Tap() override { bus->rollbackReceiver(addr(name)); }
    CommunicationData receive(CommunicationData message) override
    {
        // Logged before it is passed on, so a command stands in the log ahead of the messages the
        // real component sends while handling it.
        log->add(name, message.getMessage());
        return real->receive(message);
    }

    Communication *bus;
    std::string name;
    Receivable *real;
    TrafficLog *log;
};

// Both tick lengths are kept well below the shortest waits used here, so that rounding to a tick
// does not upset the time checks.
constexpr int TIMER_TICK_MS = 100;
constexpr int RETARDER_TICK_MS = 50;
// An upper limit for the QTRY macros, which poll and go on as soon as the condition holds. A
// larger value slows down failing tests only.
constexpr int WAIT_MS = 5000;

// Shortens the waits that console parameters do not set. The 600 ms shows up again in the
// CREATE_TIMER_ACTION of the communication test, so the two must be changed together.
ShutdownWaits shortWaits()
{
    ShutdownWaits waits;
    waits.overLoadDelayMs = 300;
    waits.commErrorDelayMs = 600;
    waits.externalCmdDefaultMs = 300;
    return waits;
}
} // namespace

class TestShutdownScenario : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, so each starts with new
    // components and timer handles counted from 1.
    void init();
    void cleanup();

    void powerFailureCountdownRunsTheSequence();
    void communicationErrorDelayThenCountdown();
    void faultEventsFollowTheirFlags();
    void urgentShutdown();
    void pauseAndResume();
    void parameterChangeRaisesOneEvent();
    void failedOsShutdownReturnsToIdle();

private:
    // Sends a command to the shutdown controller and returns its answer as text. The sender's name
    // matters where a command is meant to come from a certain component, such as the tray.
    QString ask(const QString &message, const std::string &from = "LoginController");
    void writeEvent(int id, const QString &text = QString());
    void installShutdownStub(int exitCode);
    QByteArray shutdownStubArgs() const;
    void setParams(const QString &args);
    // Reads the state machine directly, so polling the state adds nothing to the log.
    int state() const { return shutdown->stateMachine()->state(); }

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    // Lives as long as the test object. The fakes and taps keep pointers to it, and cleanup()
    // empties it between tests.
    TrafficLog log;
    std::vector<std::unique_ptr<FakeComponent>> fakes;
    std::unique_ptr<TimerController> timers;
    std::unique_ptr<RetarderController> retarder;
    std::unique_ptr<EventLogComponent> eventLog;
    std::unique_ptr<OSController> os;
    std::unique_ptr<ShutdownController> shutdown;
    // Declared last so that, if members are destroyed without cleanup(), the taps still go before
    // the components and the bus.
    std::vector<std::unique_ptr<Tap>> taps;
};

void TestShutdownScenario::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Set before any component is created. It makes the OS controller run the script below this
    // directory instead of the computer's own shutdown command.
    qputenv("VYX_ROOT", root->path().toUtf8());
    bus = std::make_unique<Communication>();
    // The fakes come first so that they can already answer when the real components start. The UPS
    // must confirm its commands by name; the others just acknowledge.
    for (const char *name : {"UPSController", "TrayIconController", "SchedulerComponent",
                             "LoginController", "ScriptExecutionController"})
        fakes.push_back(std::make_unique<FakeComponent>(
            bus.get(), name, &log, std::string(name) == "UPSController" ? "RES" : "ACK"));
    timers = std::make_unique<TimerController>(bus.get(), nullptr, TIMER_TICK_MS);
    retarder = std::make_unique<RetarderController>(bus.get(), nullptr, RETARDER_TICK_MS);
    eventLog = std::make_unique<EventLogComponent>(bus.get());
    os = std::make_unique<OSController>(bus.get());
    shutdown = std::make_unique<ShutdownController>(bus.get(), shortWaits());
    // Taps go in after the real components have connected, as they replace an existing receiver.
    // The event log and the retarder are not tapped, so messages sent to them do not appear in the
    // log.
    taps.push_back(std::make_unique<Tap>(bus.get(), "TimerController", timers.get(), &log));
    taps.push_back(std::make_unique<Tap>(bus.get(), "ShtdnController", shutdown.get(), &log));
    taps.push_back(std::make_unique<Tap>(bus.get(), "OSController", os.get(), &log));
    installShutdownStub(0);
}

void TestShutdownScenario::cleanup()
{
    // Takes everything down in the reverse order of init(): taps before the components they cover,
    // and the fakes before the bus they disconnect from. The directory goes last, as the
    // components may still use it.
    taps.clear();
    shutdown.reset();
    os.reset();
    eventLog.reset();
    retarder.reset();
    timers.reset();
    fakes.clear();
    bus.reset();
    log.clear();
    root.reset();
}

QString TestShutdownScenario::ask(const QString &message, const std::string &from)
{
    CommunicationData reply;
    const int result = bus->call(addr(from), addr("ShtdnController"),
                                 CommunicationData(message.toStdString()), &reply);
    // A negative result means that the bus did not deliver the call, so the reply holds nothing to
    // compare. The marker makes such a failure visible in the test output.
    return result < 0 ? QStringLiteral("<bus error>") : QString::fromStdString(reply.getMessage());
}

// As the UPS controller reports an event.
void TestShutdownScenario::writeEvent(int id, const QString &text)
{
    CommunicationData reply;
    const std::string message =
        "EVENTLOG(" + std::to_string(id) + ", \"" + text.toStdString() + "\")";
    QCOMPARE(bus->call(addr("UPSController"), addr("EventLogComponent"), CommunicationData(message),
                       &reply),
             0);
    QCOMPARE(QString::fromStdString(reply.getMessage()), QString("RES_EVENTLOG{0}"));
}

// Writes a shell script in place of the shutdown command. It appends each argument on its own line
// to shutdown.args next to itself and ends with the given exit code. A second call replaces the
// script, which lets a test change the outcome after init().
void TestShutdownScenario::installShutdownStub(int exitCode)
{
    const QString path = root->path() + "/sbin/shutdown";
    QVERIFY(QDir().mkpath(root->path() + "/sbin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\nexit " +
               QByteArray::number(exitCode) + "\n");
    // Closed before it is run, because Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// An empty result means that the script has not run. As the script appends, a second run would
// show up as repeated arguments.
QByteArray TestShutdownScenario::shutdownStubArgs() const
{
    QFile file(root->path() + "/sbin/shutdown.args");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The console's SET_SHUTDOWN_PARAM arguments after the outlet selection:
// wait, delay, external wait, OS time, OS mode, virtual, auto stop, guest, A, B, C.
void TestShutdownScenario::setParams(const QString &args)
{
    // Puts outlet selection 0 in front and an empty text at the end, so callers pass the eleven
    // numbers between them.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(0," + args + ",\"\")"), QString("RES_SET_SHUTDOWN_PARAM{0}"));
    // Drops the traffic of the setup, so tests can compare whole lists starting from their first
    // event.
    log.clear();
}

void TestShutdownScenario::powerFailureCountdownRunsTheSequence()
{
    // Countdown 1 s, start delay 1 s, external commands 2 s; outlet A 6 s,
    // kept on for the OS's 180 s, B 1 s (ends before the UPS step), C 4 s.
    setParams("1,1,2,180,0,0,1,0,6,1,4");

    // The countdown of 1 s becomes a timer action of 1000 ms that carries the event number back to
    // the controller when it fires.
    writeEvent(2001, "Power Failure");
    QCOMPARE(log.texts("TimerController"),
             QStringList({"TimerController: CREATE_TIMER_ACTION(ShtdnController,1000,"
                          "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2001\")",
                          "TimerController: START_TIMER_ACTION(1)"}));
    QTRY_COMPARE_WITH_TIMEOUT(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT").size(), 1, WAIT_MS);
    // The announced time is start delay, external commands and OS time: 1 + 2 + 180 = 183. The
    // countdown itself is not part of it, and the outlet times are all shorter.
    QCOMPARE(log.texts("UPSController"),
             QStringList({"UPSController: SET_SHUTDOWN_EXEC_TIME(183)"}));
    QCOMPARE(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT"),
             QStringList({"TrayIconController: NOTIFY_SHUTDOWN_PRE_EVENT(1,1,1)"}));

    // Input power back: the countdown stops, the tray closes it.
    writeEvent(1001);
    QVERIFY(log.texts("TimerController").contains("TimerController: STOP_TIMER_ACTION(1)"));
    QTRY_COMPARE_WITH_TIMEOUT(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT").size(), 2, WAIT_MS);
    QCOMPARE(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT").last(),
             QString("TrayIconController: NOTIFY_SHUTDOWN_PRE_EVENT(2,0,0)"));
    // The value -1 withdraws the 183 announced before. It arrives after the event call has
    // returned, hence the retry.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.texts("UPSController").contains("UPSController: SET_SHUTDOWN_EXEC_TIME(-1)"), WAIT_MS);
    QCOMPARE(ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController"),
             QString("RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,0,0}"));

    // The next power failure reuses the action and runs out.
    log.clear();
    // The stopped action keeps its handle, so the controller updates action 1 instead of creating
    // another.
    writeEvent(2001, "Power Failure");
    QCOMPARE(log.texts("TimerController"),
             QStringList({"TimerController: UPDATE_ACTION_DATA(1,ShtdnController,1000,"
                          "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2001\")",
                          "TimerController: START_TIMER_ACTION(1)"}));
    QTRY_COMPARE_WITH_TIMEOUT(state(), 1, WAIT_MS);
    // The moment the countdown ran out is the zero point for the step times below.
    const qint64 start = log.when("ShtdnController: EXEC_VYX_SHUTDOWN_FROM_TIMER(1,2001)");
    QVERIFY(start >= 0);

    // The waits add up to about 3 s after the countdown, so this gets a longer limit than the
    // other checks.
    QTRY_COMPARE_WITH_TIMEOUT(state(), 4, 3 * WAIT_MS);
    // Polled separately, since the state can change before the script has written its arguments.
    QTRY_COMPARE_WITH_TIMEOUT(shutdownStubArgs(), QByteArray("-h\nnow\n"), WAIT_MS);

    // Steps arrive after their waits: 1 s start delay, then 2 s for the scripts.
    // Handles: 1 the countdown, 2 outlet B, 3 the sequence.
    const qint64 step2 =
        log.when("ShtdnController: CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND(3,2)") - start;
    const qint64 step3 =
        log.when("ShtdnController: CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND(3,3)") - start;
    const qint64 outletB = log.when("UPSController: EXEC_UPS_OUTLET_B_SHUTDOWN(0)") - start;
    // The lower bounds allow 50 ms of timer inaccuracy, and the upper ones leave room for a slow
    // machine. Step 3 is due after 1 + 2 = 3 s, outlet B after its own 1 s.
    QVERIFY2(step2 >= 950 && step2 < 2000, qPrintable(QString::number(step2)));
    QVERIFY2(step3 >= 2950 && step3 < 4500, qPrintable(QString::number(step3)));
    QVERIFY2(outletB >= 950 && outletB < 2000, qPrintable(QString::number(outletB)));

    // What the other components were told, in order.
    QStringList neighbours;
    // Leaves out timer and controller traffic and the distributed events. Their number or position
    // may vary, for instance through the completion polling, while the order of the remaining
    // messages is fixed.
    for (const QString &text : log.texts()) {
        if (!text.startsWith("TimerController") && !text.startsWith("ShtdnController") &&
            !text.contains("DISTRIBUTE_EVENT"))
            neighbours << text;
    }
    // Outlet B's 1 s ends before the UPS step at 3 s, so B gets an order of its own and the UPS
    // step carries -1 for it. C has 4 - 3 = 1 s left. A is kept on until the OS time is over.
    QCOMPARE(neighbours,
             QStringList(
                 {"UPSController: SET_SHUTDOWN_EXEC_TIME(183)",
                  "TrayIconController: NOTIFY_SHUTDOWN_PRE_EVENT(1,1,1)",
                  "UPSController: SET_SHUTDOWN_EXEC_TIME(-1)", "UPSController: NOTIFY_SHUTDOWN(0)",
                  "TrayIconController: NOTIFY_SHUTDOWN_EVENT(1)",
                  "SchedulerComponent: NOTIFY_SHUTDOWN(0)", "LoginController: NOTIFY_SHUTDOWN(0)",
                  "UPSController: EXEC_UPS_OUTLET_B_SHUTDOWN(0)",
                  "ScriptExecutionController: EXEC_SHUTDOWN_SCRIPT",
                  "UPSController: EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(240,-1,1)",
                  "OSController: EXEC_SHUTDOWN_OS(0)"}));
    // The events of the sequence, as the tray saw them distributed.
    QStringList events;
    // Takes the text between the first parenthesis and the first comma after it, which is the
    // event number.
    for (const QString &text : log.texts("TrayIconController: DISTRIBUTE_EVENT("))
        events << text.section('(', 1).section(',', 0, 0);
    QCOMPARE(events, QStringList({"2001", "3002", "3007", "1118", "3009"}));
    // The completion check keeps polling while the OS goes down.
    QTRY_VERIFY_WITH_TIMEOUT(log.texts("ShtdnController: NOTIFY_COMPLETED_SHUTDOWN(").size() >= 2,
                             WAIT_MS);
    QCOMPARE(state(), 4);
    // That message is what a failed shutdown sends, as failedOsShutdownReturnsToIdle() shows, so
    // it must not appear here.
    QCOMPARE(log.texts("NOTIFY_SHUTDOWN(1)"), QStringList());
}

void TestShutdownScenario::communicationErrorDelayThenCountdown()
{
    QCOMPARE(ask("SET_SHUTDOWN_OPTION(1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)"),
             QString("RES_SET_SHUTDOWN_OPTION{0}"));
    setParams("2,0,0,180,0,0,1,0,0,0,0");

    // The loss first starts a delay of 600 ms from shortWaits(), not the countdown of 2 s. The
    // event that ends it comes at once, well inside the delay.
    writeEvent(2010, "Communication error");
    QCOMPARE(log.texts("TimerController"),
             QStringList({"TimerController: CREATE_TIMER_ACTION(ShtdnController,600,"
                          "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2010\")",
                          "TimerController: START_TIMER_ACTION(1)"}));
    // Recovered within the delay: nothing more happens.
    writeEvent(1002);
    QCOMPARE(log.texts("TimerController").last(), QString("TimerController: STOP_TIMER_ACTION(1)"));

    // Lost again: after the delay the communication countdown starts.
    log.clear();
    // Timer action 1 is the delay and action 2 the countdown. Both send the same command with the
    // same event number, so the handle is what tells them apart in the log.
    writeEvent(2010, "Communication error");
    QTRY_COMPARE_WITH_TIMEOUT(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT").size(), 1, WAIT_MS);
    QCOMPARE(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT"),
             QStringList({"TrayIconController: NOTIFY_SHUTDOWN_PRE_EVENT(1,2,2)"}));
    const qint64 delay =
        log.when("NOTIFY_SHUTDOWN_PRE_EVENT") - log.when("TimerController: START_TIMER_ACTION(1)");
    // The tray must not hear of the countdown before the delay is over: 600 ms less 50 ms for
    // timer inaccuracy.
    QVERIFY2(delay >= 550, qPrintable(QString::number(delay)));
    // Just one creation is expected after the clear, because the delay reuses action 1 and the
    // countdown alone is new.
    QCOMPARE(log.texts("CREATE_TIMER_ACTION"),
             QStringList({"TimerController: CREATE_TIMER_ACTION(ShtdnController,2000,"
                          "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2010\")"}));

    // Recovered during the countdown: both actions stop, nothing starts.
    writeEvent(1002);
    // Looks for both handles without fixing their order.
    const QStringList stops = log.texts("STOP_TIMER_ACTION");
    QVERIFY(stops.contains("TimerController: STOP_TIMER_ACTION(2)"));
    QVERIFY(stops.contains("TimerController: STOP_TIMER_ACTION(1)"));
    QTRY_COMPARE_WITH_TIMEOUT(log.texts("NOTIFY_SHUTDOWN_PRE_EVENT").size(), 2, WAIT_MS);
    QCOMPARE(ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController"),
             QString("RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,0,0}"));
    QCOMPARE(state(), 0);
}

void TestShutdownScenario::faultEventsFollowTheirFlags()
{
    // Output over voltage on, DC bus off.
    QCOMPARE(ask("SET_SHUTDOWN_OPTION(1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0)"),
             QString("RES_SET_SHUTDOWN_OPTION{0}"));
    setParams("60,0,0,180,0,0,1,0,5,0,0");

    writeEvent(3014, "DC bus voltage error");
    // The event call has already returned, so a timer started for the disabled fault would be in
    // the log by now.
    QCOMPARE(log.texts("TimerController"), QStringList());
    QCOMPARE(state(), 0);

    // An enabled fault skips the 60 s countdown: the action is created with 0 ms and a command
    // other than the one a countdown sends.
    writeEvent(3013, "Output over voltage");
    QCOMPARE(log.texts("TimerController"),
             QStringList({"TimerController: CREATE_TIMER_ACTION(ShtdnController,0,"
                          "\"EXEC_VYX_SHUTDOWN\",\"3013\")",
                          "TimerController: START_TIMER_ACTION(1)"}));
    // With no waits the steps follow each other at once, to the last.
    QTRY_COMPARE_WITH_TIMEOUT(state(), 4, WAIT_MS);
    // The filter matches any EXEC_UPS order, so the list also proves that no second order was
    // sent. A's 5 s is raised to the OS time here too.
    QCOMPARE(log.texts("UPSController: EXEC_UPS"),
             QStringList({"UPSController: EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(240,0,0)"}));
    QCOMPARE(log.texts("OSController: EXEC_SHUTDOWN_OS"),
             QStringList({"OSController: EXEC_SHUTDOWN_OS(0)"}));
    // No power-failure start event for a fault.
    QCOMPARE(log.texts("DISTRIBUTE_EVENT(3002"), QStringList());
}

void TestShutdownScenario::urgentShutdown()
{
    setParams("60,0,0,180,0,0,1,0,30,10,90");
    writeEvent(3001, "Battery Low");
    QCOMPARE(log.texts("TimerController"),
             QStringList({"TimerController: CREATE_TIMER_ACTION(ShtdnController,0,"
                          "\"EXEC_URGENCY_SHUTDOWN\",\"3001\")",
                          "TimerController: START_TIMER_ACTION(1)"}));
    QTRY_COMPARE_WITH_TIMEOUT(state(), 13, WAIT_MS);
    // Outlet A's stored 30 s is shorter than the OS time: 180 s after the
    // call, as the UPS takes it, for every outlet.
    QCOMPARE(log.texts("UPSController: EXEC_UPS"),
             QStringList({"UPSController: EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(240,240,240)"}));
    QCOMPARE(log.texts("OSController"), QStringList({"OSController: EXEC_URGENCY_OS_SHUTDOWN"}));
    QTRY_COMPARE_WITH_TIMEOUT(shutdownStubArgs(), QByteArray("-h\nnow\n"), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(
        log.texts("LoginController").contains("LoginController: NOTIFY_SHUTDOWN(0)"), WAIT_MS);
}

void TestShutdownScenario::pauseAndResume()
{
    setParams("30,0,0,180,0,0,1,0,0,0,0");
    // Without a running countdown there is nothing to pause, and the request is refused with -1.
    QCOMPARE(ask("SET_SHUTDOWN_COUNT_STATUS(2)", "TrayIconController"),
             QString("RES_SET_SHUTDOWN_COUNT_STATUS{-1}"));

    writeEvent(2001, "Power Failure");
    // The second number is 1 while the countdown runs and 2 while it is paused. The third, the
    // seconds left, is left open here because it depends on the moment of asking.
    QVERIFY(ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController")
                .startsWith("RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,1,"));
    QCOMPARE(ask("SET_SHUTDOWN_COUNT_STATUS(2)", "TrayIconController"),
             QString("RES_SET_SHUTDOWN_COUNT_STATUS{0}"));
    const QString paused = ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController");
    // Hardly any of the 30 s has passed, so either 30 or 29 whole seconds may be reported.
    QVERIFY2(paused == "RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,2,29}" ||
                 paused == "RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,2,30}",
             qPrintable(paused));
    // Pausing again is refused by the timer service, and no second event is written.
    QCOMPARE(ask("SET_SHUTDOWN_COUNT_STATUS(2)", "TrayIconController"),
             QString("RES_SET_SHUTDOWN_COUNT_STATUS{-1}"));
    // A request of 1 resumes the paused countdown, and the status goes back from 2 to 1.
    QCOMPARE(ask("SET_SHUTDOWN_COUNT_STATUS(1)", "TrayIconController"),
             QString("RES_SET_SHUTDOWN_COUNT_STATUS{0}"));
    QVERIFY(ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController")
                .startsWith("RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,1,"));

    QStringList events;
    for (const QString &text : log.texts("TrayIconController: DISTRIBUTE_EVENT("))
        events << text.section('(', 1).section(',', 0, 0);
    // Three pause requests were made, but just the accepted one wrote 2005. Resuming wrote 1059.
    QCOMPARE(events, QStringList({"2001", "2005", "1059"}));
}

void TestShutdownScenario::parameterChangeRaisesOneEvent()
{
    setParams("60,0,0,180,0,0,1,0,0,0,0");
    // Repeats the values of setParams() except for outlet B, which goes from 0 to 120. That single
    // difference must appear in the event's text.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(0,60,0,0,180,0,0,1,0,0,120,0,\"\")", "UIServerController"),
             QString("RES_SET_SHUTDOWN_PARAM{0}"));
    const QStringList changes = log.texts("TrayIconController: DISTRIBUTE_EVENT(");
    QCOMPARE(changes.size(), 1);
    // Checks the beginning and the end of the text and leaves the part between them open.
    QVERIFY2(changes.first().startsWith("TrayIconController: DISTRIBUTE_EVENT(1011,\"[") &&
                 changes.first().endsWith(" B 120]\")"),
             qPrintable(changes.first()));
    // The same values again change nothing and write nothing.
    log.clear();
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(0,60,0,0,180,0,0,1,0,0,120,0,\"\")"),
             QString("RES_SET_SHUTDOWN_PARAM{0}"));
    QCOMPARE(log.texts("DISTRIBUTE_EVENT"), QStringList());
}

void TestShutdownScenario::failedOsShutdownReturnsToIdle()
{
    installShutdownStub(1);
    QCOMPARE(ask("EXEC_USER_SHUTDOWN(0)", "LoginController"), QString("RES_EXEC_USER_SHUTDOWN{0}"));
    QTRY_VERIFY_WITH_TIMEOUT(
        log.texts("LoginController").contains("LoginController: NOTIFY_SHUTDOWN(0)"), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!shutdownStubArgs().isEmpty(), WAIT_MS);
    // The command's end reaches the sequence through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(state(), 0, WAIT_MS);
    // Consoles are let in again, and the tray, scheduler and UPS are told;
    // the stop orders keep that the computer runs on.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.texts("LoginController").contains("LoginController: NOTIFY_SHUTDOWN(1)"), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(
        log.texts("NOTIFY_SHUTDOWN(1)"),
        QStringList({"SchedulerComponent: NOTIFY_SHUTDOWN(1)",
                     "LoginController: NOTIFY_SHUTDOWN(1)", "UPSController: NOTIFY_SHUTDOWN(1)"}),
        WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(
        log.texts("UPSController: NOTIFY_SHUTDOWN("),
        QStringList({"UPSController: NOTIFY_SHUTDOWN(0)", "UPSController: NOTIFY_SHUTDOWN(1)"}),
        WAIT_MS);
    QVERIFY(shutdown->stateMachine()->stopOrders()->lastShutdownFailed());
    QVERIFY(
        log.texts("TrayIconController").contains("TrayIconController: NOTIFY_SHUTDOWN_EVENT(2)"));
    // The order the failed shutdown sent is taken back, and the failure said.
    QCOMPARE(log.texts("UPSController: EXEC_UPS"),
             QStringList({"UPSController: EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(240,0,0)",
                          "UPSController: EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)"}));
    QVERIFY(!log.texts("DISTRIBUTE_EVENT(3028,").isEmpty());
    QCOMPARE(ask("GET_SHUTDOWN_COUNT_STATUS()", "TrayIconController"),
             QString("RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,0,0}"));
    // A new user shutdown is accepted again.
    QCOMPARE(ask("EXEC_USER_SHUTDOWN(60)"), QString("RES_EXEC_USER_SHUTDOWN{0}"));
}

// Creates a QCoreApplication without a GUI. Unlike the parameter tests, these need its event loop
// for the timers and for messages that are delivered later.
QTEST_GUILESS_MAIN(TestShutdownScenario)
#include "tst_shutdownscenario.moc"
