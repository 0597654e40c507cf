#include "ICommu.h"
#include "MessageGrammar.h"
#include "MonotonicClock.h"
#include "OSShutdownCall.h"
#include "ShutdownDefine.h"
#include "ShutdownStateMachine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
// Plays every neighbour of the state machine: the timer service hands out
// handles from 5 upwards and answers "SUCCESSFUL" unless told otherwise, the
// event log hands each event straight back to the machine (as the real one
// does, before it answers), and the OS controller answers as configured.
// Records every call as "to: message".
class FakeNeighbours : public ICommu
{
public:
    std::string call(std::string to, std::string message) override
    {
        sent << QString::fromStdString(to + ": " + message);
        const std::string name = message.substr(0, message.find('('));
        if (to == "TimerController") {
            const auto scripted = timerReplies.find(name);
            if (scripted != timerReplies.end())
                return scripted->second;
            if (name == "CREATE_TIMER_ACTION")
                return std::to_string(nextHandle++);
            if (name == "GET_TIMER_ACTION_STATE")
                return "RES_GET_TIMER_ACTION_STATE{-1}{-1,0,0}";
            return "SUCCESSFUL";
        }
        if (to == "EventLogComponent") {
            if (machine)
                replayEvent(message);
            return "RES_EVENTLOG{0}";
        }
        if (to == "OSController") {
            if (watchOsCall && OSShutdownCall::available() && name != "EXEC_SHUTDOWN_VIRTUALPC") {
                osBoundMs = OSShutdownCall::boundMs();
                osDone = OSShutdownCall::take();
                return "RES_" + name + "{0}";
            }
            if (name == "EXEC_SHUTDOWN_OS")
                return osReply;
            if (name == "EXEC_URGENCY_OS_SHUTDOWN")
                return urgentOsReply;
            return "RES_EXEC_SHUTDOWN_VIRTUALPC{0}";
        }
        if (to == "RetarderController")
            return "OK";
        if (to == "UPSController") {
            if (stopOrder && message.find("_FOR_SHUTDOWN(") != std::string::npos &&
                name != "EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN")
                return stopOrder(name, message);
            const auto scripted = upsReplies.find(name);
            return scripted != upsReplies.end() ? scripted->second : "RES_" + name + "{0}";
        }
        return "ACK";
    }

    // The calls since the last take, and forget them.
    QStringList take()
    {
        QStringList result = sent;
        sent.clear();
        return result;
    }

    ShutdownStateMachine *machine = nullptr;
    unsigned long long nextHandle = 5;
    std::map<std::string, std::string> timerReplies;
    std::map<std::string, std::string> upsReplies;
    // Plays the UPS for stop orders of outlet A when set: (name, message).
    std::function<std::string(const std::string &, const std::string &)> stopOrder;
    std::string osReply = "RES_EXEC_SHUTDOWN_OS{0}";
    std::string urgentOsReply = "RES_EXEC_URGENCY_OS_SHUTDOWN{0}";
    // Plays the OS controller with a watched command: takes the call's
    // bound and completion, and answers that the command runs.
    bool watchOsCall = false;
    int osBoundMs = -1;
    OSShutdownCall::Completion osDone;
    QStringList sent;
    QStringList replayReplies;

private:
    void replayEvent(const std::string &message)
    {
        std::vector<char> text(message.begin(), message.end());
        text.push_back('\0');
        std::vector<char> area(message.size() + 8);
        char *cursor = text.data();
        char *work = area.data();
        parameter values[3];
        if (Parse(&cursor, "EVENTLOG(%n,%s)", values, &work) != 0) {
            replayReplies << QStringLiteral("<unreadable>");
            return;
        }
        replayReplies << QString::fromStdString(
            machine->notifyUPSEvent(int(values[0].value.number), values[1].value.text));
    }
};

// A monotonic clock the test moves by hand.
class ManualClock : public MonotonicClock
{
public:
    long long nowMs() const override { return now; }
    bool tracksRealTime() const override { return false; }
    long long now = 1000000;
};

QString retard(const QString &to, const QString &command)
{
    return QStringLiteral("RetarderController: SET_RETARD(%1,0,\"%2\")").arg(to, command);
}

QString timer(const QString &message)
{
    return QStringLiteral("TimerController: ") + message;
}

QString create(unsigned long long ms, const QString &command, const QString &args)
{
    return timer(QStringLiteral("CREATE_TIMER_ACTION(ShtdnController,%1,\"%2\",\"%3\")")
                     .arg(ms)
                     .arg(command, args));
}

QString eventLog(int event, const QString &detail = QString())
{
    return QStringLiteral("EventLogComponent: EVENTLOG(%1, \"%2\")").arg(event).arg(detail);
}

QStringList startNotifications()
{
    return {retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(-1)"),
            retard("UPSController", "NOTIFY_SHUTDOWN(0)"),
            retard("TrayIconController", "NOTIFY_SHUTDOWN_EVENT(1)"),
            retard("SchedulerComponent", "NOTIFY_SHUTDOWN(0)"),
            retard("LoginController", "NOTIFY_SHUTDOWN(0)")};
}

QStringList endNotifications()
{
    return {retard("TrayIconController", "NOTIFY_SHUTDOWN_EVENT(2)"),
            retard("SchedulerComponent", "NOTIFY_SHUTDOWN(1)"),
            retard("LoginController", "NOTIFY_SHUTDOWN(1)"),
            retard("UPSController", "NOTIFY_SHUTDOWN(1)")};
}

QStringList matching(const QStringList &calls, const QString &part)
{
    QStringList result;
    for (const QString &call : calls) {
        if (call.contains(part))
            result << call;
    }
    return result;
}

using Params = QMap<QString, int>;

ShutdownData request(const std::string &command)
{
    return ShutdownData(command);
}

ShutdownData fired(unsigned long long handle, int event)
{
    ShutdownData data(EXEC_VYX_SHUTDOWN_PROC);
    data.timerHandle = handle;
    data.eventId = event;
    return data;
}

ShutdownData step(const std::string &kind, int number)
{
    ShutdownData data(kind);
    data.setProcCmd(number);
    return data;
}

ShutdownData userRequest(long long seconds)
{
    ShutdownData data(EXEC_USER_SHUTDOWN_PROC);
    data.setWaitTimeShutdownStart(seconds);
    return data;
}

// Runs every timer of this thread that is due by now, as a held call's:
// one that comes later than those runs after them.
void letDueTimersRun()
{
    bool passed = false;
    QTimer::singleShot(20, [&passed] { passed = true; });
    QVERIFY(QTest::qWaitFor([&passed] { return passed; }, 10000));
}
} // namespace

Q_DECLARE_METATYPE(Params)

class TestShutdownStateMachine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void powerFailureCountdown();
    void recoveryDuringRunningShutdownOnlyClearsCountdown();
    void communicationErrorDelayAndCountdown();
    void communicationDelayDuringPowerCountdownStartsAtOnce();
    void targetEventsFollowTheirFlags_data();
    void targetEventsFollowTheirFlags();
    void overLoadDelayRestartsAndRecovers();
    void refusals();
    void userRequestRestartsWaitOnlyWhileIdle();
    void sequenceStepsAndUpsOrders_data();
    void sequenceStepsAndUpsOrders();
    void outletAOutlivesTheOs_data();
    void outletAOutlivesTheOs();
    void virtualMachineStep_data();
    void virtualMachineStep();
    void scheduledRestartMinutes_data();
    void scheduledRestartMinutes();
    void outletTimerAfterUpsOrderSendsNothing();
    void urgentShutdown_data();
    void urgentShutdown();
    void urgentDuringUserShutdownKeepsItsParameters();
    void lateOsCallRenewsTheOrder_data();
    void lateOsCallRenewsTheOrder();
    void laterOrderKeepsTheRunningStop_data();
    void laterOrderKeepsTheRunningStop();
    void unansweredOrderHoldsTheCall_data();
    void unansweredOrderHoldsTheCall();
    void heldCallEndsWithItsSequence_data();
    void heldCallEndsWithItsSequence();
    void heldCallLeavesTheOsItsTime_data();
    void heldCallLeavesTheOsItsTime();
    void failedOsShutdownReturnsToIdle_data();
    void failedOsShutdownReturnsToIdle();
    void failedCallCycleRepeatsAsANewShutdown_data();
    void failedCallCycleRepeatsAsANewShutdown();
    void watchedOsCallEndsByItsResult_data();
    void watchedOsCallEndsByItsResult();
    void osCallBound_data();
    void osCallBound();
    void completionCheck_data();
    void completionCheck();
    void pauseAndResume_data();
    void pauseAndResume();
    void status_data();
    void status();
    void parameterChangeEvents_data();
    void parameterChangeEvents();
    void getParamKinds();
    void timerCreationFailure();

private:
    void setParams(const Params &values);
    std::string trySetParams(const Params &values);
    void setOption(const std::string &key, int value);
    // Runs an event-driven shutdown started by `event` up to state 4.
    QStringList runEventShutdown(int event);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<FakeNeighbours> fake;
    std::unique_ptr<ShutdownStateMachine> machine;
};

void TestShutdownStateMachine::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
    fake = std::make_unique<FakeNeighbours>();
    machine = std::make_unique<ShutdownStateMachine>(fake.get());
    fake->machine = machine.get();
}

void TestShutdownStateMachine::cleanup()
{
    fake->machine = nullptr;
    machine.reset();
    fake.reset();
    root.reset();
}

void TestShutdownStateMachine::setParams(const Params &values)
{
    QCOMPARE(trySetParams(values), std::string("RES_SET_SHUTDOWN_PARAM{0}"));
}

std::string TestShutdownStateMachine::trySetParams(const Params &values)
{
    ShutdownParamData data;
    data.setUPSOutputConcent(values.value("concent", 0));
    data.setWaitTime(values.value("wait", 60));
    data.setShutdownDelayTime(values.value("delay", 0));
    data.setWaitExternalCmdTime(values.value("external", 0));
    data.setShutdownExeTime(values.value("exe", 180));
    data.setOSShutdownMode(values.value("osMode", 0));
    data.setVirtualSvrShutdownMode(values.value("virtual", 0));
    data.setUPSAutoStopType(values.value("autoStop", 1));
    data.setVirtualSvrGuestShutdownMode(values.value("guest", 0));
    data.setExternalDeviceWaitTimeA(values.value("a", 0));
    data.setExternalDeviceWaitTimeB(values.value("b", 0));
    data.setExternalDeviceWaitTimeC(values.value("c", 0));
    data.setUPSIndex("");
    const std::string reply = machine->execSetParam(data);
    fake->take();
    fake->replayReplies.clear();
    return reply;
}

void TestShutdownStateMachine::setOption(const std::string &key, int value)
{
    ShutdownOptionData option;
    option.setData(key, value);
    QCOMPARE(machine->execSetOption(option), std::string("RES_SET_SHUTDOWN_OPTION{0}"));
}

QStringList TestShutdownStateMachine::runEventShutdown(int event)
{
    QStringList calls;
    if (event == 2001) {
        machine->notifyUPSEvent(2001, "");
        machine->execTimerEvent(fired(5, 2001));
    } else {
        machine->notifyUPSEvent(event, "");
        machine->execEvent(fired(5, event));
    }
    calls << fake->take();
    for (int number = 2; number <= 4; ++number) {
        if (machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, number)) != 0)
            return calls << QStringLiteral("<step %1 refused>").arg(number);
        calls << fake->take();
    }
    return calls;
}

void TestShutdownStateMachine::powerFailureCountdown()
{
    setParams({{"delay", 10}, {"external", 20}, {"exe", 100}, {"b", 30}, {"c", 30}});
    QCOMPARE(machine->notifyUPSEvent(2001, "[host Power Failure]"), std::string("ACK"));
    QCOMPARE(fake->take(),
             QStringList({create(60000, "EXEC_VYX_SHUTDOWN_FROM_TIMER", "2001"),
                          timer("START_TIMER_ACTION(5)"),
                          retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(130)"),
                          retard("TrayIconController", "NOTIFY_SHUTDOWN_PRE_EVENT(1,60,1)")}));

    // A second power failure neither restarts nor replaces the countdown.
    QCOMPARE(machine->notifyUPSEvent(2001, ""), std::string("ACK"));
    QCOMPARE(fake->take(), QStringList());

    QCOMPARE(machine->notifyUPSEvent(1001, ""), std::string("ACK"));
    QCOMPARE(fake->take(),
             QStringList({timer("STOP_TIMER_ACTION(5)"),
                          retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(-1)"),
                          retard("TrayIconController", "NOTIFY_SHUTDOWN_PRE_EVENT(2,0,0)")}));

    // The next countdown reprograms the same action.
    machine->notifyUPSEvent(2001, "");
    QCOMPARE(fake->take().mid(0, 2),
             QStringList({timer("UPDATE_ACTION_DATA(5,ShtdnController,60000,"
                                "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2001\")"),
                          timer("START_TIMER_ACTION(5)")}));

    // Running out starts the event-driven shutdown.
    QCOMPARE(machine->execTimerEvent(fired(5, 2001)), 0);
    QCOMPARE(machine->state(), 1);
    const QStringList started = fake->take();
    QCOMPARE(started.first(), eventLog(3002));
    QCOMPARE(started.mid(1, 5), startNotifications());
    QCOMPARE(started.mid(6), QStringList({create(10000, "CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND", "2"),
                                          timer("START_TIMER_ACTION(6)")}));
    QCOMPARE(fake->replayReplies, QStringList({"ACK"}));
}

void TestShutdownStateMachine::recoveryDuringRunningShutdownOnlyClearsCountdown()
{
    machine->notifyUPSEvent(2001, "");
    machine->execTimerEvent(fired(5, 2001));
    machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 2));
    QCOMPARE(machine->state(), 2);
    fake->take();

    machine->notifyUPSEvent(1001, "");
    // No tray countdown message while a shutdown runs.
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)"),
                                        retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(-1)")}));
    QCOMPARE(machine->state(), 2);
    QCOMPARE(machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 3)), 0);
    QCOMPARE(machine->state(), 3);
    // The countdown kind is gone: pausing has nothing to pause.
    QCOMPARE(machine->notifyTrayIconEvent(2), std::string("NON"));
}

void TestShutdownStateMachine::communicationErrorDelayAndCountdown()
{
    setOption(KEY_OPTION_COMMUNICATION_ERROR, 1);
    QCOMPARE(machine->notifyUPSEvent(2010, ""), std::string("SUCCESSFUL"));
    QCOMPARE(fake->take(), QStringList({create(30000, "EXEC_VYX_SHUTDOWN_FROM_TIMER", "2010"),
                                        timer("START_TIMER_ACTION(5)")}));

    // Recovered within the delay: a firing already on its way changes nothing.
    QCOMPARE(machine->notifyUPSEvent(1002, ""), std::string("SUCCESSFUL"));
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)")}));
    QCOMPARE(machine->execTimerEvent(fired(5, 2010)), 0);
    QCOMPARE(fake->take(), QStringList());
    QCOMPARE(machine->state(), 0);

    // Lost again and the delay runs out: the communication countdown starts.
    machine->notifyUPSEvent(2010, "");
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)"),
                                        timer("UPDATE_ACTION_DATA(5,ShtdnController,30000,"
                                              "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2010\")"),
                                        timer("START_TIMER_ACTION(5)")}));
    QCOMPARE(machine->execTimerEvent(fired(5, 2010)), 0);
    QCOMPARE(machine->state(), 0);
    QCOMPARE(fake->take(),
             QStringList({create(60000, "EXEC_VYX_SHUTDOWN_FROM_TIMER", "2010"),
                          timer("START_TIMER_ACTION(6)"),
                          retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(180)"),
                          retard("TrayIconController", "NOTIFY_SHUTDOWN_PRE_EVENT(1,60,2)")}));

    // Recovered during the countdown: both are stopped.
    machine->notifyUPSEvent(1002, "");
    QCOMPARE(fake->take(),
             QStringList({timer("STOP_TIMER_ACTION(6)"),
                          retard("UPSController", "SET_SHUTDOWN_EXEC_TIME(-1)"),
                          retard("TrayIconController", "NOTIFY_SHUTDOWN_PRE_EVENT(2,0,0)"),
                          timer("STOP_TIMER_ACTION(5)")}));
    // A power-failure recovery does not stop a communication countdown.
    machine->notifyUPSEvent(2010, "");
    machine->execTimerEvent(fired(5, 2010));
    fake->take();
    machine->notifyUPSEvent(1001, "");
    QCOMPARE(fake->take(), QStringList());
}

void TestShutdownStateMachine::communicationDelayDuringPowerCountdownStartsAtOnce()
{
    setOption(KEY_OPTION_COMMUNICATION_ERROR, 1);
    machine->notifyUPSEvent(2001, ""); // countdown 5
    machine->notifyUPSEvent(2010, ""); // delay 6
    fake->take();
    QCOMPARE(machine->execTimerEvent(fired(6, 2010)), 0);
    QCOMPARE(machine->state(), 1);
    const QStringList started = fake->take();
    QVERIFY(!started.contains(eventLog(3002))); // only a power failure writes it
    QCOMPARE(started.mid(0, 5), startNotifications());
    // The power-failure countdown running out later is refused.
    QCOMPARE(machine->execTimerEvent(fired(5, 2001)), -1);
    QCOMPARE(fake->take(), QStringList());
}

void TestShutdownStateMachine::targetEventsFollowTheirFlags_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("calls");

    const QStringList none;
    auto forwarded = [](int ms, const char *command, int event) {
        return QStringList(
            {create(ms, command, QString::number(event)), timer("START_TIMER_ACTION(5)")});
    };
    QTest::newRow("output over voltage on")
        << 3013 << "OUTPUT_OVER_VOLTAGE" << 1 << forwarded(0, "EXEC_VYX_SHUTDOWN", 3013);
    QTest::newRow("output over voltage off") << 3013 << "OUTPUT_OVER_VOLTAGE" << 0 << none;
    QTest::newRow("bypass on") << 2009 << "BYPASS" << 1 << forwarded(0, "EXEC_VYX_SHUTDOWN", 2009);
    QTest::newRow("test failed, weak battery")
        << 3024 << "TEST_FAIL_BATTERY_WEAK" << 1 << forwarded(0, "EXEC_VYX_SHUTDOWN", 3024);
    QTest::newRow("test failed, hardware")
        << 3012 << "TEST_FAIL_HW_ABNORMAL" << 1 << forwarded(0, "EXEC_VYX_SHUTDOWN", 3012);
    QTest::newRow("remaining time short")
        << 3026 << "LACK_OF_REMAINING_UPTIME" << 1 << forwarded(0, "EXEC_VYX_SHUTDOWN", 3026);
    QTest::newRow("battery low, urgent on")
        << 3001 << "URGENT_SHUTDOWN" << 1 << forwarded(0, "EXEC_URGENCY_SHUTDOWN", 3001);
    QTest::newRow("battery low, urgent off") << 3001 << "URGENT_SHUTDOWN" << 0 << none;
    QTest::newRow("over load on") << 2006 << "OVER_LOAD" << 1
                                  << forwarded(10000, "EXEC_VYX_SHUTDOWN_FROM_TIMER", 2006);
    QTest::newRow("over load off") << 2006 << "OVER_LOAD" << 0 << none;
    QTest::newRow("communication error off") << 2010 << "COMMUNICATION_ERROR" << 0 << none;
    QTest::newRow("fan, other flag on") << 3020 << "TX_FAIL" << 1 << none;
    QTest::newRow("unlisted event") << 3025 << "HW_ABNORMAL" << 1 << none;
}

void TestShutdownStateMachine::targetEventsFollowTheirFlags()
{
    QFETCH(int, event);
    QFETCH(QString, option);
    QFETCH(int, flag);
    QFETCH(QStringList, calls);
    setOption(option.toStdString(), flag);
    const std::string reply = machine->notifyUPSEvent(event, "detail");
    QCOMPARE(fake->take(), calls);
    QCOMPARE(reply, std::string(calls.isEmpty() ? "ACK" : "SUCCESSFUL"));
}

void TestShutdownStateMachine::overLoadDelayRestartsAndRecovers()
{
    setOption(KEY_OPTION_OVER_LOAD, 1);
    machine->notifyUPSEvent(2006, "");
    fake->take();
    machine->notifyUPSEvent(2006, "");
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)"),
                                        timer("UPDATE_ACTION_DATA(5,ShtdnController,10000,"
                                              "\"EXEC_VYX_SHUTDOWN_FROM_TIMER\",\"2006\")"),
                                        timer("START_TIMER_ACTION(5)")}));

    QCOMPARE(machine->notifyUPSEvent(1127, ""), std::string("SUCCESSFUL"));
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)")}));
    // A firing that was already queued is refused.
    QCOMPARE(machine->execTimerEvent(fired(5, 2006)), -1);
    QCOMPARE(machine->state(), 0);

    // Not recovered: the delay running out starts the shutdown.
    machine->notifyUPSEvent(2006, "");
    QCOMPARE(machine->execTimerEvent(fired(5, 2006)), 0);
    QCOMPARE(machine->state(), 1);
    // Once started, a recovery changes nothing.
    machine->notifyUPSEvent(1127, "");
    QCOMPARE(machine->state(), 1);
    QCOMPARE(machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 2)), 0);
}

void TestShutdownStateMachine::refusals()
{
    QCOMPARE(machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 1)), -1);
    QCOMPARE(machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 2)), -1);
    QCOMPARE(machine->execEvent(step(SCHEDULE_SHUTDOWN_EXEC_PROC_CMD, 2)), -1);
    QCOMPARE(machine->execEvent(request("SOMETHING_ELSE")), -1);
    QCOMPARE(fake->take(), QStringList());

    // A user shutdown in its external-command step.
    machine->execEvent(userRequest(0));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 1));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 2));
    QCOMPARE(machine->state(), 6);
    fake->take();
    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 2)), -1);
    QCOMPARE(machine->execEvent(step(VYX_SHUTDOWN_EXEC_PROC_CMD, 3)), -1);
    QCOMPARE(machine->execEvent(request(EXEC_SCHEDULE_SHUTDOWN_PROC)), -1);
    QCOMPARE(machine->execEvent(fired(9, 3013)), -1);
    QCOMPARE(machine->execTimerEvent(fired(9, 2001)), -1);
    QCOMPARE(fake->take(), QStringList());
    QCOMPARE(machine->state(), 6);
}

void TestShutdownStateMachine::userRequestRestartsWaitOnlyWhileIdle()
{
    QCOMPARE(machine->execEvent(userRequest(30)), 0);
    QCOMPARE(fake->take(), QStringList({create(30000, "CMD_EXEC_USERSHUTDOWN_PROC_COMMAND", "1"),
                                        timer("START_TIMER_ACTION(5)")}));
    QCOMPARE(machine->execEvent(userRequest(10)), 0);
    QCOMPARE(fake->take(), QStringList({timer("STOP_TIMER_ACTION(5)"),
                                        timer("UPDATE_ACTION_DATA(5,ShtdnController,10000,"
                                              "\"CMD_EXEC_USERSHUTDOWN_PROC_COMMAND\",\"1\")"),
                                        timer("START_TIMER_ACTION(5)")}));

    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 1)), 0);
    QCOMPARE(machine->state(), 5);
    const QStringList started = fake->take();
    QCOMPARE(started.first(), eventLog(3006));
    QCOMPARE(started.mid(1, 5), startNotifications());

    // The user kind's action now carries the running sequence: a further
    // request must not reprogram it.
    for (int number = 1; number <= 4; ++number) {
        QCOMPARE(machine->execEvent(userRequest(5)), -1);
        QCOMPARE(fake->take(), QStringList());
        if (number < 4)
            QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number + 1)), 0);
        fake->take();
    }
    QCOMPARE(machine->state(), 8);
}

void TestShutdownStateMachine::sequenceStepsAndUpsOrders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("event");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QStringList>("outletTimers"); // created when the shutdown starts
    QTest::addColumn<QString>("upsOrder");         // empty: none
    QTest::addColumn<QList<int>>("stepWaits");     // ms of the timers for steps 2, 3, 4
    QTest::addColumn<QString>("osCommand");

    const Params example = {{"delay", 10}, {"external", 20}, {"exe", 30},
                            {"a", 60},     {"b", 15},        {"c", 40}};
    QTest::newRow("power failure, outlet B ends early")
        << "event" << 2001 << example
        << QStringList({create(15000, "EXEC_UPS_OUTLET_SHUTDOWN", "1")})
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(42,-1,10)" << QList<int>({10000, 20000, 0})
        << "EXEC_SHUTDOWN_OS(0)";
    Params laterB = example;
    laterB["b"] = 30;
    QTest::newRow("power failure, outlet B at the UPS step")
        << "event" << 2001 << laterB << QStringList()
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(42,0,10)" << QList<int>({10000, 20000, 0})
        << "EXEC_SHUTDOWN_OS(0)";
    QTest::newRow("fault event") << "event" << 3013 << Params({{"a", 45}, {"exe", 45}})
                                 << QStringList()
                                 << "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(54,0,0)"
                                 << QList<int>({0, 5000, 0}) << "EXEC_SHUTDOWN_OS(0)";
    QTest::newRow("bypass event without auto stop")
        << "event" << 2009 << Params({{"autoStop", 0}, {"delay", 5}, {"b", 1}}) << QStringList()
        << QString() << QList<int>({5000, 5000, 0}) << "EXEC_SHUTDOWN_OS(0)";
    QTest::newRow("user, auto stop off")
        << "user" << 0 << Params({{"autoStop", 0}, {"external", 7}, {"exe", 0}, {"b", 7}, {"c", 7}})
        << QStringList() << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(12,0,0)"
        << QList<int>({0, 7000, 0}) << "EXEC_SHUTDOWN_OS(0)";
}

void TestShutdownStateMachine::sequenceStepsAndUpsOrders()
{
    QFETCH(QString, kind);
    QFETCH(int, event);
    QFETCH(Params, params);
    QFETCH(QStringList, outletTimers);
    QFETCH(QString, upsOrder);
    QFETCH(QList<int>, stepWaits);
    QFETCH(QString, osCommand);
    setParams(params);
    setOption(KEY_OPTION_OUTPUT_OVER_VOLTAGE, 1);
    setOption(KEY_OPTION_BYPASS, 1);

    QStringList started;
    std::string stepKind;
    if (kind == "event") {
        stepKind = VYX_SHUTDOWN_EXEC_PROC_CMD;
        // The countdown or forwarding timer takes handle 5.
        machine->notifyUPSEvent(event, "");
        fake->take();
        QCOMPARE(event == 2001 ? machine->execTimerEvent(fired(5, event))
                               : machine->execEvent(fired(5, event)),
                 0);
    } else {
        stepKind = USER_SHUTDOWN_EXEC_PROC_CMD;
        machine->execEvent(userRequest(0));
        fake->take();
        QCOMPARE(machine->execEvent(step(stepKind, 1)), 0);
    }
    started = fake->take();
    // Each outlet timer is started as soon as it is made.
    const QStringList outletCalls = matching(started, "\"EXEC_UPS_OUTLET_SHUTDOWN\"");
    QCOMPARE(outletCalls, outletTimers);
    for (const QString &outlet : outletCalls)
        QVERIFY(
            started.value(started.indexOf(outlet) + 1).startsWith(timer("START_TIMER_ACTION(")));
    const QString stepCommand = kind == "event" ? "CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND"
                                                : "CMD_EXEC_USERSHUTDOWN_PROC_COMMAND";
    auto stepTimer = [&](const QStringList &calls, const QString &number) {
        for (const QString &call : calls) {
            if (call.contains(stepCommand) && call.endsWith("\"" + number + "\")"))
                return call;
        }
        return QString("<no timer for step %1>").arg(number);
    };
    QVERIFY2(stepTimer(started, "2").contains(QString(",%1,").arg(stepWaits[0])),
             qPrintable(stepTimer(started, "2")));

    QCOMPARE(machine->execEvent(step(stepKind, 2)), 0);
    const QStringList external = fake->take();
    QCOMPARE(external.first(), eventLog(3007));
    QVERIFY2(stepTimer(external, "3").contains(QString(",%1,").arg(stepWaits[1])),
             qPrintable(stepTimer(external, "3")));
    QCOMPARE(matching(external, "EventLogComponent"),
             QStringList({eventLog(3007), eventLog(1118)}));
    QCOMPARE(matching(external, "ScriptExecutionController"),
             QStringList({"ScriptExecutionController: EXEC_SHUTDOWN_SCRIPT"}));
    QCOMPARE(matching(external, "OSController"), QStringList());
    // An outlet whose time ends before the UPS step is stopped on its own.
    if (!outletTimers.isEmpty()) {
        QCOMPARE(machine->execOutletShutdown(1), 0);
        QCOMPARE(fake->take(), QStringList({"UPSController: EXEC_UPS_OUTLET_B_SHUTDOWN(0)"}));
    }

    QCOMPARE(machine->execEvent(step(stepKind, 3)), 0);
    const QStringList ups = fake->take();
    QCOMPARE(matching(ups, "UPSController"),
             upsOrder.isEmpty() ? QStringList() : QStringList({"UPSController: " + upsOrder}));
    QVERIFY2(stepTimer(ups, "4").contains(QString(",%1,").arg(stepWaits[2])),
             qPrintable(stepTimer(ups, "4")));

    QCOMPARE(machine->execEvent(step(stepKind, 4)), 0);
    const QStringList os = fake->take();
    QCOMPARE(os.first(), eventLog(3009));
    QVERIFY(os.contains(timer("STOP_TIMER_ACTION(5)")));
    QCOMPARE(matching(os, "NOTIFY_COMPLETED_SHUTDOWN").size(), 1);
    QCOMPARE(os.last(), "OSController: " + osCommand);
    QCOMPARE(machine->state(), kind == "event" ? 4 : 8);
    // The outlet stop sent early is not sent again.
    QCOMPARE(machine->execOutletShutdown(1), 0);
    QCOMPARE(fake->take(), QStringList());
}

// The UPS order of each kind of shutdown: outlet A, which powers this
// computer, stops no earlier than the OS has had its time after the OS call
// that follows the order within 2 s, nor before outlets B and C; the delay
// is one the UPS takes (tenths of a minute up to 54 s, then whole minutes).
void TestShutdownStateMachine::outletAOutlivesTheOs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("order");

    QTest::newRow("power failure, defaults")
        << "event" << Params() << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(240,0,0)";
    QTest::newRow("power failure, A below the OS time")
        << "event" << Params({{"exe", 20}, {"a", 5}})
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(30,0,0)";
    QTest::newRow("power failure, OS time at the end of the tenths")
        << "event" << Params({{"exe", 47}}) << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(54,0,0)";
    QTest::newRow("power failure, OS time of whole minutes")
        << "event" << Params({{"exe", 60}}) << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(120,0,0)";
    QTest::newRow("power failure, A within the start delay and scripts")
        << "event" << Params({{"delay", 10}, {"external", 20}, {"exe", 30}, {"a", 25}})
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(42,0,0)";
    QTest::newRow("power failure, A beyond the longest order")
        << "event" << Params({{"exe", 20}, {"a", 3000}})
        << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(1800,0,0)";
    QTest::newRow("user, B later than A") << "user" << Params({{"exe", 20}, {"a", 10}, {"b", 300}})
                                          << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(360,300,0)";
    // The restart counts from the output's real stop: 120 min less 240 s.
    QTest::newRow("schedule with restart, defaults")
        << "schedule" << Params() << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,116,240,0,0)";
    QTest::newRow("urgent, A below the OS time")
        << "urgent" << Params({{"exe", 20}, {"a", 5}})
        << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(30,30,30)";
    QTest::newRow("urgent, defaults")
        << "urgent" << Params() << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(240,240,240)";
    QTest::newRow("urgent, B later than A")
        << "urgent" << Params({{"exe", 20}, {"b", 300}})
        << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(360,360,360)";
}

void TestShutdownStateMachine::outletAOutlivesTheOs()
{
    QFETCH(QString, kind);
    QFETCH(Params, params);
    QFETCH(QString, order);
    setParams(params);
    QStringList calls;
    if (kind == "event") {
        calls = runEventShutdown(2001);
    } else if (kind == "urgent") {
        QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
        calls = fake->take();
    } else {
        const std::string stepKind =
            kind == "user" ? USER_SHUTDOWN_EXEC_PROC_CMD : SCHEDULE_SHUTDOWN_EXEC_PROC_CMD;
        if (kind == "user") {
            machine->execEvent(userRequest(0));
            machine->execEvent(step(stepKind, 1));
        } else {
            ShutdownData schedule(EXEC_SCHEDULE_SHUTDOWN_PROC);
            schedule.bootEnable = 1;
            schedule.intervalMinutes = 120;
            machine->execEvent(schedule);
        }
        for (int number = 2; number <= 3; ++number)
            QCOMPARE(machine->execEvent(step(stepKind, number)), 0);
        calls = fake->take();
    }
    QCOMPARE(matching(calls, "_FOR_SHUTDOWN("), QStringList({"UPSController: " + order}));
}

// The console sends 0 for the virtual-server and guest modes: any other is
// refused, so the sequence never runs the virtual-machine step.
void TestShutdownStateMachine::virtualMachineStep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("guests");
    QTest::newRow("off") << 0 << 0;
    QTest::newRow("on, with guests") << 1 << 1;
    QTest::newRow("on, without guests") << 1 << 0;
    QTest::newRow("guests alone") << 0 << 1;
    QTest::newRow("other mode") << 2 << 1;
}

void TestShutdownStateMachine::virtualMachineStep()
{
    QFETCH(int, mode);
    QFETCH(int, guests);
    const bool offered = mode == 0 && guests == 0;
    QCOMPARE(trySetParams({{"virtual", mode}, {"guest", guests}}),
             std::string(offered ? "RES_SET_SHUTDOWN_PARAM{0}" : "RES_SET_SHUTDOWN_PARAM{-1}"));
    machine->execEvent(userRequest(0));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 1));
    fake->take();
    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 2)), 0);
    QStringList seen;
    for (const QString &call : fake->take()) {
        if (call.startsWith("EventLogComponent") || call.startsWith("OSController"))
            seen << call;
    }
    QCOMPARE(seen, QStringList({eventLog(3007), eventLog(1118)}));
}

void TestShutdownStateMachine::scheduledRestartMinutes_data()
{
    QTest::addColumn<int>("bootEnable");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("order");
    // Outlet A at the UPS's shortest delay, 12 s: 120 min less 132 s.
    QTest::newRow("restart") << 1 << 120 << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,117,12,0,0)";
    QTest::newRow("no restart") << 0 << 120
                                << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(0,120,12,0,0)";
    QTest::newRow("restart sooner than the sequence")
        << 1 << 1 << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,0,12,0,0)";
}

void TestShutdownStateMachine::scheduledRestartMinutes()
{
    QFETCH(int, bootEnable);
    QFETCH(int, interval);
    QFETCH(QString, order);
    setParams({{"delay", 60}, {"external", 60}, {"exe", 0}, {"autoStop", 0}});
    ShutdownData schedule(EXEC_SCHEDULE_SHUTDOWN_PROC);
    schedule.bootEnable = bootEnable;
    schedule.intervalMinutes = interval;
    QCOMPARE(machine->execEvent(schedule), 0);
    QCOMPARE(machine->state(), 9);
    QCOMPARE(machine->execEvent(step(SCHEDULE_SHUTDOWN_EXEC_PROC_CMD, 2)), 0);
    fake->take();
    QCOMPARE(machine->execEvent(step(SCHEDULE_SHUTDOWN_EXEC_PROC_CMD, 3)), 0);
    QCOMPARE(matching(fake->take(), "UPSController"), QStringList({"UPSController: " + order}));
    QCOMPARE(machine->execEvent(step(SCHEDULE_SHUTDOWN_EXEC_PROC_CMD, 4)), 0);
    QCOMPARE(machine->state(), 12);
    QCOMPARE(fake->take().last(), QString("OSController: EXEC_SHUTDOWN_OS(0)"));
}

void TestShutdownStateMachine::outletTimerAfterUpsOrderSendsNothing()
{
    setParams({{"delay", 10}, {"external", 20}, {"exe", 30}, {"a", 60}, {"b", 15}, {"c", 25}});
    const QStringList calls = runEventShutdown(2001);
    // Both outlets got timers; neither fired before the UPS order took them.
    QCOMPARE(matching(calls, "\"EXEC_UPS_OUTLET_SHUTDOWN\"").size(), 2);
    QVERIFY(calls.contains("UPSController: EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(42,0,0)"));
    QCOMPARE(machine->execOutletShutdown(2), 0);
    QCOMPARE(machine->execOutletShutdown(1), 0);
    QCOMPARE(fake->take(), QStringList());
}

void TestShutdownStateMachine::urgentShutdown_data()
{
    QTest::addColumn<Params>("params");
    QTest::addColumn<QString>("order");
    // The OS time is 180 s: outlet A's stored 30 s is not taken.
    QTest::newRow("both outlets pending") << Params({{"a", 30}, {"b", 10}, {"c", 90}})
                                          << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(240,240,240)";
    QTest::newRow("no auto stop") << Params({{"a", 30}, {"autoStop", 0}}) << QString();
}

void TestShutdownStateMachine::urgentShutdown()
{
    QFETCH(Params, params);
    QFETCH(QString, order);
    setParams(params);
    machine->notifyUPSEvent(3001, "");
    fake->take();
    ShutdownData urgent(EXEC_URGENCY_SHUTDOWN_PROC);
    urgent.timerHandle = 5;
    urgent.eventId = 3001;
    QCOMPARE(machine->execEvent(urgent), 0);
    QCOMPARE(machine->state(), 13);
    const QStringList calls = fake->take();
    QCOMPARE(calls.mid(0, 5), startNotifications());
    // No outlet timers for an urgent shutdown.
    QCOMPARE(matching(calls, "EXEC_UPS_OUTLET_SHUTDOWN"), QStringList());
    QCOMPARE(matching(calls, "UPSController: "),
             order.isEmpty() ? QStringList() : QStringList({"UPSController: " + order}));
    QCOMPARE(matching(calls, "EventLogComponent"), QStringList({eventLog(3009)}));
    QCOMPARE(calls.last(), QString("OSController: EXEC_URGENCY_OS_SHUTDOWN"));
}

void TestShutdownStateMachine::urgentDuringUserShutdownKeepsItsParameters()
{
    setParams({{"a", 40}, {"delay", 10}});
    machine->execEvent(userRequest(0));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 1));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 2));
    QCOMPARE(machine->state(), 6);
    // Parameters stored meanwhile do not touch the running shutdown.
    setParams({{"a", 100}});

    QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
    QCOMPARE(machine->state(), 13);
    const QStringList calls = fake->take();
    QCOMPARE(matching(calls, "NOTIFY_SHUTDOWN(0)"), QStringList());
    QCOMPARE(matching(calls, "NOTIFY_SHUTDOWN_EVENT"), QStringList());
    // The user sequence's step timer is stopped.
    QVERIFY(calls.contains(timer("STOP_TIMER_ACTION(5)")));
    // Outlet A's time counts from the urgent OS call: 180 s and the allowance.
    QCOMPARE(matching(calls, "UPSController: "),
             QStringList({"UPSController: EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(240,240,240)"}));
    // The interrupted sequence's next step is refused.
    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 3)), -1);
}

// The OS call comes after the order: when it comes so late that the order
// would stop the output within the OS time, the order is sent again, outlet A
// alone, just before the call. Here the order may not precede the call at all.
void TestShutdownStateMachine::lateOsCallRenewsTheOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exe");
    QTest::addColumn<QString>("renewal"); // empty: none
    // The call follows the repeat's answer: 60 s and that are the next minute.
    QTest::newRow("user, OS time on the grid")
        << "user" << 60 << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(120,-1,-1)";
    // The restart counts from the repeat's own delay: 120 min less 2 min.
    QTest::newRow("schedule with restart, OS time on the grid")
        << "schedule" << 60 << "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1,118,120,-1,-1)";
    // 50 s is ordered as 54 s: the call may come up to 4 s late.
    QTest::newRow("user, room on the grid") << "user" << 50 << QString();
}

void TestShutdownStateMachine::lateOsCallRenewsTheOrder()
{
    QFETCH(QString, kind);
    QFETCH(int, exe);
    QFETCH(QString, renewal);
    // A first order with no room to spare: the call's allowance and the
    // answer wait left out.
    ShutdownWaits waits;
    waits.orderBeforeCallMs = 0;
    waits.orderAnswerMs = 0;
    fake->machine = nullptr;
    machine = std::make_unique<ShutdownStateMachine>(fake.get(), waits);
    fake->machine = machine.get();
    setParams({{"exe", exe}});
    const bool user = kind == "user";
    const std::string stepKind =
        user ? USER_SHUTDOWN_EXEC_PROC_CMD : SCHEDULE_SHUTDOWN_EXEC_PROC_CMD;
    if (user) {
        machine->execEvent(userRequest(0));
        machine->execEvent(step(stepKind, 1));
    } else {
        ShutdownData schedule(EXEC_SCHEDULE_SHUTDOWN_PROC);
        schedule.bootEnable = 1;
        schedule.intervalMinutes = 120;
        machine->execEvent(schedule);
    }
    machine->execEvent(step(stepKind, 2));
    QCOMPARE(machine->execEvent(step(stepKind, 3)), 0);
    QCOMPARE(matching(fake->take(), "_FOR_SHUTDOWN(").size(), 1);
    // At least this long between the order and the call, however fast the
    // machine runs: more than the second a new order must gain.
    QTest::qSleep(1100);
    QCOMPARE(machine->execEvent(step(stepKind, 4)), 0);
    const QStringList calls = fake->take();
    QCOMPARE(matching(calls, "UPSController: "),
             renewal.isEmpty() ? QStringList() : QStringList({"UPSController: " + renewal}));
    const QString os = QStringLiteral("OSController: EXEC_SHUTDOWN_OS(0)");
    QCOMPARE(calls.last(), os);
    // The repeat, then the first completion check, then the call.
    QVERIFY(calls[calls.size() - 2].contains("NOTIFY_COMPLETED_SHUTDOWN("));
    if (!renewal.isEmpty())
        QCOMPARE(calls[calls.size() - 3], "UPSController: " + renewal);
}

// An OS shutdown that failed takes its order back. When the UPS does not
// answer that, the order may still run: a later order with a shorter OS time
// does not bring the output's stop forward.
void TestShutdownStateMachine::laterOrderKeepsTheRunningStop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cancelReply");
    QTest::addColumn<QString>("order");
    const QString unanswered = "RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN{-1}";
    const QString taken = "RES_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN{0}";
    QTest::newRow("urgent, cancel unanswered")
        << "urgent" << unanswered << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(660,660,660)";
    QTest::newRow("user, cancel unanswered")
        << "user" << unanswered << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(660,0,0)";
    // 20 s, the allowance and the answer wait, in tenths of a minute.
    QTest::newRow("user, cancelled")
        << "user" << taken << "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(30,0,0)";
}

void TestShutdownStateMachine::laterOrderKeepsTheRunningStop()
{
    QFETCH(QString, kind);
    QFETCH(QString, cancelReply);
    QFETCH(QString, order);
    setParams({{"exe", 600}});
    fake->osReply = "RES_EXEC_SHUTDOWN_OS{-1}";
    fake->upsReplies["EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN"] = cancelReply.toStdString();
    machine->execEvent(userRequest(0));
    for (int number = 1; number <= 4; ++number)
        QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    QCOMPARE(machine->state(), 0);
    // 600 s and the allowance: 11 minutes as the UPS takes them; then taken back.
    QCOMPARE(matching(fake->take(), "UPSController: EXEC_UPS"),
             QStringList({"UPSController: EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(660,0,0)",
                          "UPSController: EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)"}));

    setParams({{"exe", 20}});
    QStringList calls;
    if (kind == "urgent") {
        QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
    } else {
        machine->execEvent(userRequest(0));
        for (int number = 1; number <= 3; ++number)
            QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    }
    QCOMPARE(matching(fake->take(), "_FOR_SHUTDOWN("), QStringList({"UPSController: " + order}));
}

// An order with no answer in time may be what the UPS counts down: it is sent
// again before the OS call, and while no repeat is answered the call waits,
// trying again each second, up to its bound.
void TestShutdownStateMachine::unansweredOrderHoldsTheCall_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qlonglong>("holdMs");
    QTest::newRow("user") << "user" << 60000LL;
    QTest::newRow("urgent") << "urgent" << 60000LL;
    QTest::newRow("user, hold over") << "user" << 0LL;
}

void TestShutdownStateMachine::unansweredOrderHoldsTheCall()
{
    QFETCH(QString, kind);
    QFETCH(qlonglong, holdMs);
    ShutdownWaits waits;
    waits.callHoldMs = holdMs;
    ManualClock clock;
    fake->machine = nullptr;
    machine = std::make_unique<ShutdownStateMachine>(fake.get(), waits, &clock);
    fake->machine = machine.get();
    setParams({{"exe", 20}});
    const bool urgent = kind == "urgent";
    const std::string name =
        urgent ? "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN" : "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN";
    const QString os =
        urgent ? "OSController: EXEC_URGENCY_OS_SHUTDOWN" : "OSController: EXEC_SHUTDOWN_OS(0)";
    fake->upsReplies[name] = "RES_" + name + "{-1}{1}";
    if (urgent) {
        QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
    } else {
        machine->execEvent(userRequest(0));
        for (int number = 1; number <= 4; ++number)
            QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    }
    QStringList calls = fake->take();
    QStringList orders = matching(calls, "_FOR_SHUTDOWN(");
    if (holdMs == 0) {
        // The bound is over: the call goes out after the repeat all the same.
        QCOMPARE(orders.size(), 2);
        QCOMPARE(calls.last(), os);
        return;
    }
    // The order (20 s, the allowance and the answer wait) and a repeat of
    // outlet A alone, not shorter, then no call: a retry in a second, on the
    // call's own timer, with nothing sent to have it.
    QCOMPARE(orders.size(), 2);
    QVERIFY2(orders[0].contains("(30,"), qPrintable(orders[0]));
    QVERIFY2(orders[1].endsWith("(30,-1,-1)"), qPrintable(orders.join('\n')));
    QVERIFY(!calls.contains(os));
    QCOMPARE(matching(calls, "NOTIFY_COMPLETED_SHUTDOWN"), QStringList());
    QCOMPARE(matching(calls, "RetarderController: SET_RETARD(ShtdnController,"), QStringList());

    // Short of the second nothing is tried.
    clock.now += waits.callRetryMs - 1;
    letDueTimersRun();
    QCOMPARE(fake->take().join('\n'), QString());
    // The line answers again: one repeat, answered, then the call.
    fake->upsReplies.erase(name);
    clock.now += 1;
    letDueTimersRun();
    calls = fake->take();
    QCOMPARE(matching(calls, "_FOR_SHUTDOWN(").size(), 1);
    QCOMPARE(calls.last(), os);
    QVERIFY(calls[calls.size() - 2].contains("NOTIFY_COMPLETED_SHUTDOWN("));
    // Once called, the hold is over: nothing more is tried.
    clock.now += waits.callRetryMs;
    letDueTimersRun();
    QCOMPARE(fake->take().join('\n'), QString());
}

// A held call belongs to its sequence: a low battery's call replaces it,
// and a sequence that ended (its running command failed) leaves no hold to
// try again, also not within a new sequence's hold. Each hold tries once a
// second on the clock, never twice.
void TestShutdownStateMachine::heldCallEndsWithItsSequence_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("replaced by a low battery") << "replaced";
    QTest::newRow("ended by its command's failure") << "failed";
    QTest::newRow("ended, then a new low battery holds") << "failed, new";
}

void TestShutdownStateMachine::heldCallEndsWithItsSequence()
{
    QFETCH(QString, ending);
    const ShutdownWaits waits;
    ManualClock clock;
    fake->machine = nullptr;
    machine = std::make_unique<ShutdownStateMachine>(fake.get(), waits, &clock);
    fake->machine = machine.get();
    setParams({{"exe", 20}});
    const std::string urgentName = "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN";
    const std::string userName = "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN";
    fake->upsReplies[urgentName] = "RES_" + urgentName + "{-1}{1}";
    const QString userOs = "OSController: EXEC_SHUTDOWN_OS(0)";
    const QString urgentOs = "OSController: EXEC_URGENCY_OS_SHUTDOWN";
    // A user shutdown: held for its unanswered order, or called at once
    // with its command left running.
    if (ending == "replaced")
        fake->upsReplies[userName] = "RES_" + userName + "{-1}{1}";
    else
        fake->watchOsCall = true;
    const long long startMs = clock.now;
    machine->execEvent(userRequest(0));
    for (int number = 1; number <= 4; ++number)
        QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    QStringList calls = fake->take();
    QCOMPARE(calls.contains(userOs), ending != "replaced");

    // Half a second later a low battery: its order is not answered either,
    // and its call is held in turn.
    clock.now += 500;
    QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
    calls = fake->take();
    QCOMPARE(matching(calls, "UPSController: " + QString::fromStdString(urgentName)).size(), 2);
    QCOMPARE(matching(calls, "OSController:"), QStringList());
    if (ending == "replaced") {
        // The user call's hold would try at 1 s; the low battery's tries
        // once, at 1.5 s.
        clock.now += 500;
        letDueTimersRun();
        QCOMPARE(fake->take().join('\n'), QString());
        clock.now += 500;
        letDueTimersRun();
        calls = fake->take();
        QCOMPARE(matching(calls, "_FOR_SHUTDOWN(").size(), 1);
        QCOMPARE(matching(calls, "OSController:"), QStringList());
        // The line answers: one repeat, and the low battery's call alone.
        fake->upsReplies.clear();
        clock.now += waits.callRetryMs;
        letDueTimersRun();
        calls = fake->take();
        QCOMPARE(matching(calls, "_FOR_SHUTDOWN(").size(), 1);
        QCOMPARE(matching(calls, "OSController:"), QStringList({urgentOs}));
        return;
    }
    // The user call's command fails meanwhile: the sequence ends, and its
    // hold with it.
    const OSShutdownCall::Completion done = std::move(fake->osDone);
    done(-1);
    QVERIFY(fake->take().contains(eventLog(3028)));
    QCOMPARE(machine->state(), 0);
    if (ending == "failed, new") {
        // The next low battery, half a second on: its hold tries at 2 s.
        clock.now += 500;
        QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
        QCOMPARE(matching(fake->take(), "OSController:"), QStringList());
    }
    // Nothing at the ended hold's 1.5 s.
    clock.now = startMs + 1500;
    letDueTimersRun();
    QCOMPARE(fake->take().join('\n'), QString());
    if (ending == "failed")
        return;
    clock.now = startMs + 2000;
    letDueTimersRun();
    calls = fake->take();
    QCOMPARE(matching(calls, "_FOR_SHUTDOWN(").size(), 1);
    QCOMPARE(matching(calls, "OSController:"), QStringList());
}

// The line goes silent once the UPS took the first order of a user shutdown:
// each order meanwhile is lost and waits out the whole 5 s answer time-out
// (the worst case; a closed line refuses at once), and the first order is
// what the UPS counts down. After the silence an order is answered at once
// and replaces it. The step after the order comes a timer tick (1 s) later,
// a held call's retry a second after each pass. Times are from the first
// order's sending: the OS call, and the stop the UPS holds after it.
void TestShutdownStateMachine::heldCallLeavesTheOsItsTime_data()
{
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<int>("silenceSeconds"); // -1: for good
    QTest::addColumn<qlonglong>("callMs");
    QTest::addColumn<qlonglong>("stopLeftMs"); // the held stop less the call
    const struct
    {
        int os;
        qlonglong calls[5]; // by silence 6, 15, 20, 30 s, for good
        qlonglong left[5];
    } grids[] = {
        // 30 s: a repeat could not end before 9.5 s, so the OS is called at
        // once, whatever the line does.
        {20, {6000, 6000, 6000, 6000, 6000}, {24000, 24000, 24000, 24000, 24000}},
        // Two minutes: the call is held for an answered repeat up to its 20 s
        // bound and the try under way.
        {58, {6000, 18000, 24000, 29000, 29000}, {120000, 120000, 120000, 91000, 91000}},
        {60, {6000, 18000, 24000, 29000, 29000}, {120000, 120000, 120000, 91000, 91000}},
        {178, {6000, 18000, 24000, 29000, 29000}, {240000, 240000, 240000, 211000, 211000}},
        // Two minutes for 100 s: the hold ends when a try after it would
        // leave the OS less than its time, before its 20 s.
        {100, {6000, 17000, 17000, 17000, 17000}, {120000, 103000, 103000, 103000, 103000}},
    };
    const int silences[] = {6, 15, 20, 30, -1};
    for (const auto &grid : grids) {
        for (int i = 0; i < 5; ++i) {
            const QByteArray silence =
                silences[i] < 0 ? QByteArray("for good") : QByteArray::number(silences[i]) + " s";
            QTest::addRow("OS %d s, silent %s", grid.os, silence.constData())
                << grid.os << silences[i] << grid.calls[i] << grid.left[i];
        }
    }
}

void TestShutdownStateMachine::heldCallLeavesTheOsItsTime()
{
    QFETCH(int, osSeconds);
    QFETCH(int, silenceSeconds);
    QFETCH(qlonglong, callMs);
    QFETCH(qlonglong, stopLeftMs);
    const ShutdownWaits waits;
    ManualClock clock;
    fake->machine = nullptr;
    machine = std::make_unique<ShutdownStateMachine>(fake.get(), waits, &clock);
    fake->machine = machine.get();
    setParams({{"exe", osSeconds}});

    long long firstMs = -1;
    long long heldStopMs = 0;
    long long earliestStopMs = 0;
    fake->stopOrder = [&](const std::string &name, const std::string &message) {
        const long long delayMs = std::stoll(message.substr(message.find('(') + 1)) * 1000LL;
        const bool first = firstMs < 0;
        if (first)
            firstMs = clock.now;
        const bool silent = silenceSeconds < 0 || clock.now < firstMs + silenceSeconds * 1000LL;
        if (first || !silent) {
            heldStopMs = clock.now + delayMs;
            earliestStopMs = first ? heldStopMs : std::min(earliestStopMs, heldStopMs);
        }
        if (!silent)
            return "RES_" + name + "{0}";
        clock.now += waits.orderAnswerMs;
        return "RES_" + name + "{-1}{1}";
    };
    machine->execEvent(userRequest(0));
    for (int number = 1; number <= 3; ++number)
        QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    clock.now += 1000;
    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 4)), 0);
    const QString os = QStringLiteral("OSController: EXEC_SHUTDOWN_OS(0)");
    QStringList calls = fake->take();
    for (int pass = 0; pass < 100 && !calls.contains(os); ++pass) {
        clock.now += waits.callRetryMs;
        QVERIFY2(QTest::qWaitFor([this] { return !fake->sent.isEmpty(); }, 5000),
                 qPrintable("nothing tried after a hold of a second: " + calls.join('\n')));
        calls = fake->take();
        // A held call tries once a second: one repeat at most each time.
        QVERIFY2(matching(calls, "_FOR_SHUTDOWN(").size() <= 1, qPrintable(calls.join('\n')));
    }
    QVERIFY2(calls.contains(os), "the OS was never called");
    const long long calledMs = clock.now - firstMs;
    const long long leftMs = heldStopMs - clock.now;
    qInfo("OS called %lld ms after the order; the UPS stops the output %lld ms later", calledMs,
          leftMs);
    // The OS gets its time under the stop the UPS holds, and the call never
    // comes later than the earliest stop of any order allows.
    QVERIFY2(leftMs >= osSeconds * 1000LL, qPrintable(QString::number(leftMs)));
    QVERIFY(clock.now <= earliestStopMs - osSeconds * 1000LL - 500);
    QCOMPARE(calledMs, callMs);
    QCOMPARE(leftMs, stopLeftMs);
}

void TestShutdownStateMachine::failedOsShutdownReturnsToIdle_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("refused") << "RES_EXEC_SHUTDOWN_OS{-1}";
    QTest::newRow("bus error") << "Error";
    QTest::newRow("other reply") << "RES_EXEC_SHUTDOWN_VIRTUALPC{0}";
}

void TestShutdownStateMachine::failedOsShutdownReturnsToIdle()
{
    QFETCH(QString, reply);
    fake->osReply = reply.toStdString();
    const QStringList calls = runEventShutdown(2001);
    QCOMPARE(machine->state(), 0);
    const int os = calls.indexOf("OSController: EXEC_SHUTDOWN_OS(0)");
    QVERIFY(os > 0);
    // The failure is said, the order the shutdown sent is taken back, then
    // the machine goes back to idle.
    QCOMPARE(calls.value(os + 1), eventLog(3028));
    int next = os + 2;
    if (!matching(calls.mid(0, os), "_FOR_SHUTDOWN(").isEmpty())
        QCOMPARE(calls.value(next++),
                 QString("UPSController: EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)"));
    QCOMPARE(calls.mid(next, 1), QStringList({timer("STOP_TIMER_ACTION(5)")})); // countdown
    // The sequence ends as any other; its stop orders say that the
    // computer runs on, for the UPS controller's reopen.
    QCOMPARE(calls.mid(next + 1), endNotifications());
    QVERIFY(machine->stopOrders()->lastShutdownFailed());

    // The completion check posted before the request finds the machine idle.
    QCOMPARE(machine->notifyShutdownFinished(GetNowTime() - 100000), 0);
    QCOMPARE(fake->take(), QStringList());
    // And the next power failure starts a new countdown on the same action.
    machine->notifyUPSEvent(2001, "");
    QVERIFY(fake->take().first().startsWith(timer("UPDATE_ACTION_DATA(5,")));
}

void TestShutdownStateMachine::failedCallCycleRepeatsAsANewShutdown_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QList<int>>("events"); // the sequence's own
    QTest::addColumn<QString>("order");
    QTest::newRow("power failure") << 2001 << QList<int>({3002, 3007, 1118, 3009, 3028})
                                   << "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(42,30,30)";
    QTest::newRow("battery low") << 3001 << QList<int>({3009, 3028})
                                 << "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(42,42,42)";
}

// An OS shutdown that keeps failing while its cause stays: each time the UPS
// controller reports the cause again (once it has the UPS back, 20 s after
// the release) a whole new shutdown runs, with its own countdown, events,
// order and take-back, and the same as the first.
void TestShutdownStateMachine::failedCallCycleRepeatsAsANewShutdown()
{
    QFETCH(int, cause);
    QFETCH(QList<int>, events);
    QFETCH(QString, order);
    setParams({{"wait", 10}, {"exe", 20}, {"b", 30}, {"c", 30}});
    fake->osReply = "RES_EXEC_SHUTDOWN_OS{-1}";
    fake->urgentOsReply = "RES_EXEC_URGENCY_OS_SHUTDOWN{-1}";
    const auto oneTry = [&] {
        if (cause == 2001)
            return runEventShutdown(2001);
        machine->notifyUPSEvent(3001, "");
        ShutdownData urgent(EXEC_URGENCY_SHUTDOWN_PROC);
        urgent.timerHandle = 5;
        urgent.eventId = 3001;
        machine->execEvent(urgent);
        return fake->take();
    };
    const auto acts = [](const QStringList &calls) {
        return matching(calls, "EventLogComponent") + matching(calls, "UPSController: EXEC_") +
               matching(calls, "OSController: EXEC_") + matching(calls, "NOTIFY_SHUTDOWN(");
    };
    const QString os = cause == 2001 ? "OSController: EXEC_SHUTDOWN_OS(0)"
                                     : "OSController: EXEC_URGENCY_OS_SHUTDOWN";
    QStringList expected;
    for (int event : events)
        expected << eventLog(event);
    expected += QStringList({"UPSController: " + order,
                             "UPSController: EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)", os}) +
                QStringList({retard("UPSController", "NOTIFY_SHUTDOWN(0)"),
                             retard("SchedulerComponent", "NOTIFY_SHUTDOWN(0)"),
                             retard("LoginController", "NOTIFY_SHUTDOWN(0)"),
                             retard("SchedulerComponent", "NOTIFY_SHUTDOWN(1)"),
                             retard("LoginController", "NOTIFY_SHUTDOWN(1)"),
                             retard("UPSController", "NOTIFY_SHUTDOWN(1)")});
    for (int round = 1; round <= 3; ++round) {
        const QStringList calls = oneTry();
        QCOMPARE(machine->state(), 0);
        QVERIFY(machine->stopOrders()->lastShutdownFailed());
        QCOMPARE(acts(calls).join("\n"), expected.join("\n"));
        // A power failure counts down again before each try.
        if (cause == 2001)
            QVERIFY2(calls.first().contains(",10000,"), qPrintable(calls.first()));
    }
}

// The OS controller answers at once that the command runs; the sequence
// stays in its end state until the command's result comes, and a low
// battery meanwhile starts no second command.
void TestShutdownStateMachine::watchedOsCallEndsByItsResult_data()
{
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("urgentMeanwhile");
    QTest::newRow("succeeds") << 0 << false;
    QTest::newRow("fails") << -1 << false;
    QTest::newRow("low battery while it runs, fails") << -1 << true;
}

void TestShutdownStateMachine::watchedOsCallEndsByItsResult()
{
    QFETCH(int, rc);
    QFETCH(bool, urgentMeanwhile);
    setParams({{"exe", 20}});
    fake->watchOsCall = true;
    machine->execEvent(userRequest(0));
    for (int number = 1; number <= 4; ++number)
        QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    QStringList calls = fake->take();
    QCOMPARE(calls.last(), QString("OSController: EXEC_SHUTDOWN_OS(0)"));
    QVERIFY(fake->osDone);
    QCOMPARE(machine->state(), 8);
    QVERIFY(!calls.contains(eventLog(3028)));

    if (urgentMeanwhile) {
        QCOMPARE(machine->execEvent(request(EXEC_URGENCY_SHUTDOWN_PROC)), 0);
        calls = fake->take();
        QCOMPARE(matching(calls, "OSController:"), QStringList());
        QCOMPARE(matching(calls, "UPSController: EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN").size(),
                 1);
        QCOMPARE(machine->state(), 13);
    }
    const int endState = machine->state();
    const OSShutdownCall::Completion done = std::move(fake->osDone);
    done(rc);
    calls = fake->take();
    if (rc == 0) {
        QCOMPARE(calls, QStringList());
        QCOMPARE(machine->state(), endState);
        return;
    }
    QCOMPARE(calls.value(0), eventLog(3028));
    QCOMPARE(calls.value(1), QString("UPSController: EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(0)"));
    QVERIFY(calls.contains(retard("UPSController", "NOTIFY_SHUTDOWN(1)")));
    QVERIFY(machine->stopOrders()->lastShutdownFailed());
    QCOMPARE(machine->state(), 0);
    // A second result (none comes from the controller) changes nothing.
    done(rc);
    QCOMPARE(fake->take(), QStringList());
}

// The command gets the OS time, and less when taking the orders back after
// it would no longer reach the UPS before the earliest stop ordered (less
// the cancel's 5 s answer wait and the half second of slack); never less
// than a second.
void TestShutdownStateMachine::osCallBound_data()
{
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<int>("orderToCallMs");
    QTest::addColumn<int>("boundMs");
    // 20 s is ordered as 30 s.
    QTest::newRow("OS 20 s, called at once") << 20 << 0 << 20000;
    QTest::newRow("OS 20 s, called 6 s after the order") << 20 << 6000 << 18500;
    QTest::newRow("OS 600 s") << 600 << 0 << 600000;
    // 0 s is ordered as 12 s: 6.5 s of room, but no OS time.
    QTest::newRow("OS 0 s") << 0 << 0 << 1000;
}

void TestShutdownStateMachine::osCallBound()
{
    QFETCH(int, osSeconds);
    QFETCH(int, orderToCallMs);
    QFETCH(int, boundMs);
    ManualClock clock;
    fake->machine = nullptr;
    machine = std::make_unique<ShutdownStateMachine>(fake.get(), ShutdownWaits(), &clock);
    fake->machine = machine.get();
    setParams({{"exe", osSeconds}});
    fake->watchOsCall = true;
    machine->execEvent(userRequest(0));
    for (int number = 1; number <= 3; ++number)
        QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, number)), 0);
    clock.now += orderToCallMs;
    QCOMPARE(machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 4)), 0);
    const QStringList calls = fake->take();
    // The first order alone: it leaves the OS its time after the call.
    QCOMPARE(matching(calls, "_FOR_SHUTDOWN(").size(), 1);
    QCOMPARE(calls.last(), QString("OSController: EXEC_SHUTDOWN_OS(0)"));
    QCOMPARE(fake->osBoundMs, boundMs);
}

void TestShutdownStateMachine::completionCheck_data()
{
    QTest::addColumn<int>("age"); // ms since the check was posted
    QTest::addColumn<bool>("finished");
    QTest::newRow("held up longer than the limit") << 2500 << true;
    QTest::newRow("a normal retarder gap") << 600 << false;
}

void TestShutdownStateMachine::completionCheck()
{
    QFETCH(int, age);
    QFETCH(bool, finished);
    // Not in an end state: nothing at all.
    QCOMPARE(machine->notifyShutdownFinished(GetNowTime() - 100000), 0);
    machine->execEvent(userRequest(0));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 1));
    QCOMPARE(machine->notifyShutdownFinished(GetNowTime() - 100000), 0);
    QCOMPARE(machine->state(), 5);
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 2));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 3));
    machine->execEvent(step(USER_SHUTDOWN_EXEC_PROC_CMD, 4));
    QCOMPARE(machine->state(), 8);
    fake->take();

    const long long before = GetNowTime();
    QCOMPARE(machine->notifyShutdownFinished(before - age), 0);
    const QStringList calls = fake->take();
    if (finished) {
        QCOMPARE(machine->state(), 0);
        QCOMPARE(calls, endNotifications());
    } else {
        QCOMPARE(machine->state(), 8);
        QCOMPARE(calls.size(), 1);
        // The next check carries the time of this one.
        const QString posted = calls.first();
        QVERIFY2(
            posted.startsWith(retard("ShtdnController", "NOTIFY_COMPLETED_SHUTDOWN(").chopped(2)),
            qPrintable(posted));
        const long long time = posted.section('(', 2).section(')', 0, 0).toLongLong();
        QVERIFY(time >= before && time <= GetNowTime());
    }
}

void TestShutdownStateMachine::pauseAndResume_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("timerReply");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("pause") << 2 << "SUCCESSFUL"
                           << QStringList({timer("PAUSE_TIMER_ACTION(5)"), eventLog(2005)});
    QTest::newRow("resume") << 1 << "SUCCESSFUL"
                            << QStringList({timer("RESUME_TIMER_ACTION(5)"), eventLog(1059)});
    // No event claims a pause or resume that did not happen.
    QTest::newRow("pause refused")
        << 2 << "FAILED" << QStringList({timer("PAUSE_TIMER_ACTION(5)")});
    QTest::newRow("resume refused")
        << 1 << "FAILED" << QStringList({timer("RESUME_TIMER_ACTION(5)")});
    QTest::newRow("bus error") << 2 << "Error" << QStringList({timer("PAUSE_TIMER_ACTION(5)")});
    QTest::newRow("other value") << 3 << "SUCCESSFUL" << QStringList();
}

void TestShutdownStateMachine::pauseAndResume()
{
    QFETCH(int, value);
    QFETCH(QString, timerReply);
    QFETCH(QStringList, calls);
    QCOMPARE(machine->notifyTrayIconEvent(2), std::string("NON"));
    QCOMPARE(fake->take(), QStringList());

    machine->notifyUPSEvent(2001, "");
    fake->take();
    fake->timerReplies["PAUSE_TIMER_ACTION"] = timerReply.toStdString();
    fake->timerReplies["RESUME_TIMER_ACTION"] = timerReply.toStdString();
    const std::string result = machine->notifyTrayIconEvent(value);
    QCOMPARE(fake->take(), calls);
    QCOMPARE(result, calls.isEmpty() ? std::string("NON") : timerReply.toStdString());
}

void TestShutdownStateMachine::status_data()
{
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<QString>("timerReply");
    QTest::addColumn<int>("countState");
    QTest::addColumn<long long>("seconds");
    QTest::newRow("no countdown") << false << QString() << 0 << 0LL;
    QTest::newRow("paused with 42.9 s left")
        << true << "RES_GET_TIMER_ACTION_STATE{0}{2,60000,42900}" << 2 << 42LL;
    QTest::newRow("counting") << true << "RES_GET_TIMER_ACTION_STATE{0}{1,60000,59999}" << 1
                              << 59LL;
    QTest::newRow("stopped") << true << "RES_GET_TIMER_ACTION_STATE{0}{0,60000,60000}" << 0 << 60LL;
    QTest::newRow("unknown action") << true << "RES_GET_TIMER_ACTION_STATE{-1}{-1,0,0}" << 0 << 0LL;
    QTest::newRow("bus error") << true << "Error" << 0 << 0LL;
}

void TestShutdownStateMachine::status()
{
    QFETCH(bool, countdown);
    QFETCH(QString, timerReply);
    QFETCH(int, countState);
    QFETCH(long long, seconds);
    if (countdown) {
        machine->notifyUPSEvent(2001, "");
        fake->timerReplies["GET_TIMER_ACTION_STATE"] = timerReply.toStdString();
    }
    fake->take();
    const ShutdownStateMachine::Status status = machine->getShutdownStatus();
    QCOMPARE(status.running, false);
    QCOMPARE(status.countState, countState);
    QCOMPARE(status.remainingSeconds, seconds);
    QCOMPARE(fake->take(),
             countdown ? QStringList({timer("GET_TIMER_ACTION_STATE(5)")}) : QStringList());
}

void TestShutdownStateMachine::parameterChangeEvents_data()
{
    QTest::addColumn<Params>("changes");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("outlet B only")
        << Params({{"b", 120}}) << QString() << "RES_SET_SHUTDOWN_PARAM{0}"
        << QStringList({eventLog(1011, "B 120")});
    QTest::newRow("outlets A and C")
        << Params({{"a", 0}, {"c", 60}}) << QString() << "RES_SET_SHUTDOWN_PARAM{0}"
        << QStringList({eventLog(1011, "A 0 C 60")});
    QTest::newRow("wait") << Params({{"wait", 90}}) << QString() << "RES_SET_SHUTDOWN_PARAM{0}"
                          << QStringList({eventLog(1008, "90")});
    // Outlet A stored at 30 stops after the OS time, 180 s, which the
    // console shows and sends back.
    QTest::newRow("outlet A as it stops") << Params({{"a", 180}}) << "dummy"
                                          << "RES_SET_SHUTDOWN_PARAM{0}" << QStringList();
    QTest::newRow("wait, outlet A as it stops")
        << Params({{"wait", 90}, {"a", 180}}) << "dummy"
        << "RES_SET_SHUTDOWN_PARAM{0}" << QStringList({eventLog(1008, "90")});
    // The console sends 0 for the three close modes.
    QTest::newRow("OS mode the console cannot send")
        << Params({{"wait", 90}, {"osMode", 1}}) << QString() << "RES_SET_SHUTDOWN_PARAM{-1}"
        << QStringList();
    QTest::newRow("virtual-server mode the console cannot send")
        << Params({{"virtual", 1}}) << QString() << "RES_SET_SHUTDOWN_PARAM{-1}" << QStringList();
    QTest::newRow("every noted item")
        << Params({{"concent", 1},
                   {"wait", 30},
                   {"delay", 5},
                   {"exe", 100},
                   {"b", 7},
                   {"external", 9},
                   {"autoStop", 0}})
        << QString() << "RES_SET_SHUTDOWN_PARAM{0}"
        << QStringList({eventLog(1007, "1"), eventLog(1008, "30"), eventLog(1009, "5"),
                        eventLog(1010, "100"), eventLog(1011, "B 7"), eventLog(1035, "9"),
                        eventLog(1060)});
    QTest::newRow("index notes nothing") << Params() << "UPS-7"
                                         << "RES_SET_SHUTDOWN_PARAM{0}" << QStringList();
    QTest::newRow("store fails") << Params({{"b", 120}}) << "a\nb"
                                 << "RES_SET_SHUTDOWN_PARAM{-1}" << QStringList();
    QTest::newRow("out of range") << Params({{"wait", 36001}}) << QString()
                                  << "RES_SET_SHUTDOWN_PARAM{-1}" << QStringList();
}

void TestShutdownStateMachine::parameterChangeEvents()
{
    QFETCH(Params, changes);
    QFETCH(QString, index);
    QFETCH(QString, reply);
    QFETCH(QStringList, events);
    const Params base = {{"a", 30}};
    setParams(base);
    Params values = base;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values[it.key()] = it.value();

    ShutdownParamData data;
    data.setUPSOutputConcent(values.value("concent", 0));
    data.setWaitTime(values.value("wait", 60));
    data.setShutdownDelayTime(values.value("delay", 0));
    data.setWaitExternalCmdTime(values.value("external", 0));
    data.setShutdownExeTime(values.value("exe", 180));
    data.setOSShutdownMode(values.value("osMode", 0));
    data.setVirtualSvrShutdownMode(values.value("virtual", 0));
    data.setUPSAutoStopType(values.value("autoStop", 1));
    data.setVirtualSvrGuestShutdownMode(values.value("guest", 0));
    data.setExternalDeviceWaitTimeA(values.value("a", 0));
    data.setExternalDeviceWaitTimeB(values.value("b", 0));
    data.setExternalDeviceWaitTimeC(values.value("c", 0));
    data.setUPSIndex(index.toStdString());
    QCOMPARE(QString::fromStdString(machine->execSetParam(data)), reply);
    QCOMPARE(fake->take(), events);
    QCOMPARE(fake->replayReplies, QStringList(QVector<QString>(events.size(), "ACK").toList()));
}

void TestShutdownStateMachine::getParamKinds()
{
    // Outlet A as the shutdown stops it: after the OS time.
    QCOMPARE(machine->execGetParam(0),
             std::string("RES_GET_SHUTDOWN_PARAM{0}{0,60,0,0,180,0,0,1,0,180,0,0,\"\"}"));
    QCOMPARE(machine->execGetParam(3),
             std::string("RES_GET_SHUTDOWN_PARAM{0}{0,10,0,0,180,0,0,1,0,180,0,0,\"\"}"));
    QCOMPARE(machine->execGetParam(4), std::string());
    QCOMPARE(machine->execGetParam(-1), std::string());
}

void TestShutdownStateMachine::timerCreationFailure()
{
    fake->timerReplies["CREATE_TIMER_ACTION"] = "Error";
    // No countdown, nothing notified.
    QCOMPARE(machine->notifyUPSEvent(2001, ""), std::string("ACK"));
    QCOMPARE(fake->take(), QStringList({create(60000, "EXEC_VYX_SHUTDOWN_FROM_TIMER", "2001")}));
    QCOMPARE(machine->notifyTrayIconEvent(2), std::string("NON"));

    // A 2010 delay whose countdown cannot be created starts the shutdown at once.
    setOption(KEY_OPTION_COMMUNICATION_ERROR, 1);
    fake->timerReplies.erase("CREATE_TIMER_ACTION");
    machine->notifyUPSEvent(2010, ""); // handle 5
    fake->timerReplies["CREATE_TIMER_ACTION"] = " 12x";
    fake->timerReplies["UPDATE_ACTION_DATA"] = "FAILED";
    QCOMPARE(machine->execTimerEvent(fired(5, 2010)), 0);
    // " 12x" reads as handle 12: the countdown started after all.
    QCOMPARE(machine->state(), 0);
    QCOMPARE(machine->notifyUPSEvent(1002, ""), std::string("SUCCESSFUL"));
    machine->notifyUPSEvent(2010, "");
    // The countdown exists (12) but cannot be reprogrammed: shutdown at once.
    QCOMPARE(machine->execTimerEvent(fired(5, 2010)), 0);
    QCOMPARE(machine->state(), 1);
}

QTEST_GUILESS_MAIN(TestShutdownStateMachine)
#include "tst_shutdownstatemachine.moc"
