/*
 * Drives a real ShutdownController over a Communication bus and compares its text replies, with a
 * fake timer service answering the controller's timer requests. A test sends a command through
 * ask(), which returns the reply text or a bus error as text, and may then look at what the fake
 * received. Settings come from a temporary directory named in VYX_ROOT, so a run begins with
 * default values. Setup builds directory, bus, fake and controller in that order, and teardown
 * releases them in reverse, because the controller still talks to the timer service while it is
 * being destroyed.
 */
#include "AddressBuilder.h"
#include "Communication.h"
#include "ShutdownController.h"
#include "ShutdownStateMachine.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
Address addr(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// A timer service that only hands out handles from 5 upwards and accepts
// every other request; it records what it was asked.
class FakeTimerService : public Receivable
{
public:
    explicit FakeTimerService(Communication *bus) : bus(bus)
    {
        bus->connect(addr("TimerController"), this);
    }
    ~FakeTimerService() override { bus->disconnect(addr("TimerController"), this); }

    CommunicationData receive(CommunicationData message) override
    {
        received << QString::fromStdString(message.getMessage());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The create request gets a number because the controller uses the reply as the
        // handle in later requests such as START_TIMER_ACTION(5).
        if (message.getMessage().rfind("CREATE_TIMER_ACTION(", 0) == 0)
            return CommunicationData(std::to_string(nextHandle++));
        return CommunicationData("SUCCESSFUL");
    }

    // Not owned. The destructor still disconnects through it, so the bus has to outlive this
    // object.
    Communication *bus;
    QStringList received;
    // A fixed first value lets tests name handles in advance: the first action created is 5, the
    // second 6.
    unsigned long long nextHandle = 5;
};

// 18 flags, of which the first two are on by default.
const QString DEFAULT_OPTIONS = "RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}";
// The second field is the wait of 60 s, the fifth the OS time of 180 s and the tenth outlet A's
// time, which is replied as 180 because it may not lie before the OS time.
const QString DEFAULT_PARAMS = "RES_GET_SHUTDOWN_PARAM{0}{0,60,0,0,180,0,0,1,0,180,0,0,\"\"}";
} // namespace

class TestShutdownController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and around each row of a
    // data-driven one, so no row sees timers or settings left by another.
    void init();
    void cleanup();

    void dispatchTable_data();
    void dispatchTable();
    void userShutdownRequest();
    void parameterArgumentsUseLow32Bits();
    void optionArguments();
    void callReportsBusErrors();
    void destructorDeletesTimerActions();

private:
    QString ask(const QString &message);

    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<Communication> bus;
    std::unique_ptr<FakeTimerService> timers;
    std::unique_ptr<ShutdownController> controller;
};

void TestShutdownController::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Has to be set before the controller is constructed, so that it finds the empty directory and
    // answers with the defaults.
    qputenv("VYX_ROOT", root->path().toUtf8());
    bus = std::make_unique<Communication>();
    timers = std::make_unique<FakeTimerService>(bus.get());
    controller = std::make_unique<ShutdownController>(bus.get());
}

void TestShutdownController::cleanup()
{
    // The controller goes first because its destructor sends DELETE_TIMER_ACTION over the bus to
    // the fake. The fake goes before the bus because it disconnects itself there. Resetting a
    // controller that a test has already released does nothing.
    controller.reset();
    timers.reset();
    bus.reset();
    root.reset();
}

QString TestShutdownController::ask(const QString &message)
{
    CommunicationData reply;
    const int result = bus->call(addr("LoginController"), addr("ShtdnController"),
                                 CommunicationData(message.toStdString()), &reply);
    // A failed delivery becomes a visible text, which keeps it apart from an empty reply: an empty
    // string means the controller was reached but had no answer for the message.
    if (result < 0)
        return QStringLiteral("<bus error %1>").arg(result);
    return QString::fromStdString(reply.getMessage());
}

void TestShutdownController::dispatchTable_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::newRow("options") << "GET_SHUTDOWN_OPTION" << DEFAULT_OPTIONS;
    QTest::newRow("options with parentheses") << "GET_SHUTDOWN_OPTION()" << DEFAULT_OPTIONS;
    QTest::newRow("count status") << "GET_SHUTDOWN_COUNT_STATUS()"
                                  << "RES_GET_SHUTDOWN_COUNT_STATUS{0}{0,0,0}";
    // Unlike GET_SHUTDOWN_OPTION, this command is recognised only with its parentheses; without
    // them the reply is empty.
    QTest::newRow("count status without parentheses") << "GET_SHUTDOWN_COUNT_STATUS"
                                                      << "";
    QTest::newRow("count status value 3") << "SET_SHUTDOWN_COUNT_STATUS(3)"
                                          << "RES_SET_SHUTDOWN_COUNT_STATUS{-1}";
    QTest::newRow("pause without a countdown") << "SET_SHUTDOWN_COUNT_STATUS(2)"
                                               << "RES_SET_SHUTDOWN_COUNT_STATUS{-1}";
    QTest::newRow("current parameters") << "GET_SHUTDOWN_PARAM(0)" << DEFAULT_PARAMS;
    // 4294967296 is 2^32, whose low 32 bits are 0, so this asks for the same kind as the row
    // before.
    QTest::newRow("kind in the low 32 bits") << "GET_SHUTDOWN_PARAM(4294967296)" << DEFAULT_PARAMS;
    QTest::newRow("long preset") << "GET_SHUTDOWN_PARAM(2)"
                                 << "RES_GET_SHUTDOWN_PARAM{0}{0,600,0,0,180,0,0,1,0,180,0,0,\"\"}";
    QTest::newRow("unknown kind") << "GET_SHUTDOWN_PARAM(7)"
                                  << "";
    QTest::newRow("scheduled shutdown") << "EXEC_SCHEDULE_SHUTDOWN(1,120)"
                                        << "RES_EXEC_SCHEDULE_SHUTDOWN{0}";
    // The arguments are a timer handle and a step number. On a fresh controller no sequence has
    // reached step 2, so the command is recognised but answered with -1.
    QTest::newRow("step out of turn") << "CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND(5,2)"
                                      << "RES_CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND{-1}";
    QTest::newRow("schedule step out of turn") << "CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND(5,3)"
                                               << "RES_CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND{-1}";
    QTest::newRow("user step") << "CMD_EXEC_USERSHUTDOWN_PROC_COMMAND(5,1)"
                               << "RES_CMD_EXEC_USERSHUTDOWN_PROC_COMMAND{0}";
    QTest::newRow("event request") << "EXEC_VYX_SHUTDOWN(5,3013)"
                                   << "RES_EXEC_VYX_SHUTDOWN{0}";
    QTest::newRow("countdown ran out") << "EXEC_VYX_SHUTDOWN_FROM_TIMER(5,2001)"
                                       << "RES_EXEC_VYX_SHUTDOWN_FROM_TIMER{0}";
    QTest::newRow("urgent request") << "EXEC_URGENCY_SHUTDOWN(5,3001)"
                                    << "RES_EXEC_URGENCY_SHUTDOWN{0}";
    QTest::newRow("completion check") << "NOTIFY_COMPLETED_SHUTDOWN(0)"
                                      << "RES_NOTIFY_COMPLETED_SHUTDOWN{0}";
    QTest::newRow("outlet stop") << "EXEC_UPS_OUTLET_SHUTDOWN(9,1)"
                                 << "RES_EXEC_UPS_OUTLET_SHUTDOWN{0}";
    QTest::newRow("recovery event") << "DISTRIBUTE_EVENT(1001,\"[host Input power]\")"
                                    << "ACK";
    QTest::newRow("power failure") << "DISTRIBUTE_EVENT(2001,\"\")"
                                   << "ACK";
    // The argument count is part of the match: with the text missing, the event gets an empty
    // reply instead of ACK.
    QTest::newRow("event without its text") << "DISTRIBUTE_EVENT(2001)"
                                            << "";
    QTest::newRow("option with 17 flags")
        << "SET_SHUTDOWN_OPTION(1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0)"
        << "";
    QTest::newRow("unknown command") << "EXEC_SHUTDOWN_NOW"
                                     << "";
}

void TestShutdownController::dispatchTable()
{
    QFETCH(QString, message);
    QFETCH(QString, reply);
    QCOMPARE(ask(message), reply);
}

void TestShutdownController::userShutdownRequest()
{
    // The 30 seconds of the request become 30000 ms in the timer action. The action carries the
    // command to send back and the step "1", and is started with the handle 5 that the fake
    // returned.
    QCOMPARE(ask("EXEC_USER_SHUTDOWN(30)"), QString("RES_EXEC_USER_SHUTDOWN{0}"));
    QCOMPARE(timers->received, QStringList({"CREATE_TIMER_ACTION(ShtdnController,30000,"
                                            "\"CMD_EXEC_USERSHUTDOWN_PROC_COMMAND\",\"1\")",
                                            "START_TIMER_ACTION(5)"}));
    // Once the user shutdown runs, another request is refused.
    QCOMPARE(ask("CMD_EXEC_USERSHUTDOWN_PROC_COMMAND(5,1)"),
             QString("RES_CMD_EXEC_USERSHUTDOWN_PROC_COMMAND{0}"));
    QCOMPARE(controller->stateMachine()->state(), 5);
    // Emptied so that the comparison after the refused request shows that it created and started
    // no timer action.
    timers->received.clear();
    QCOMPARE(ask("EXEC_USER_SHUTDOWN(30)"), QString("RES_EXEC_USER_SHUTDOWN{-1}"));
    QCOMPARE(timers->received, QStringList());
    QCOMPARE(ask("GET_SHUTDOWN_COUNT_STATUS()"),
             QString("RES_GET_SHUTDOWN_COUNT_STATUS{0}{1,0,0}"));
}

void TestShutdownController::parameterArgumentsUseLow32Bits()
{
    // 4294967386 is 2^32 + 90, so the wait is stored as 90. The escaped quotes in the index must
    // come back escaped in the same way.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(1,4294967386,30,40,50,0,0,1,0,170,80,90,\"UPS \\\"7\\\"\")"),
             QString("RES_SET_SHUTDOWN_PARAM{0}"));
    QCOMPARE(
        ask("GET_SHUTDOWN_PARAM(0)"),
        QString("RES_GET_SHUTDOWN_PARAM{0}{1,90,30,40,50,0,0,1,0,170,80,90,\"UPS \\\"7\\\"\"}"));
    // The console sends 0 for the three close modes; a mode above the low
    // 32 bits' 0 is refused.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(1,60,30,40,50,4294967297,0,1,0,70,80,90,\"\")"),
             QString("RES_SET_SHUTDOWN_PARAM{-1}"));
    // Too few arguments match no row; a range the console cannot send is refused.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(1,60,30,40,50,1,0,0,1,70,80,90)"), QString());
    // Here the argument count fits, so the row matches and the refusal is an explicit -1 rather
    // than an empty reply.
    QCOMPARE(ask("SET_SHUTDOWN_PARAM(1,-1,30,40,50,1,0,0,1,70,80,90,\"\")"),
             QString("RES_SET_SHUTDOWN_PARAM{-1}"));
}

void TestShutdownController::optionArguments()
{
    // 4294967297 is 2^32 + 1, so the last flag is read as 1 and accepted. The 2 sent further down
    // as first flag is neither 0 nor 1 and is refused.
    QCOMPARE(ask("SET_SHUTDOWN_OPTION(0,1,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,4294967297)"),
             QString("RES_SET_SHUTDOWN_OPTION{0}"));
    QCOMPARE(ask("GET_SHUTDOWN_OPTION"),
             QString("RES_GET_SHUTDOWN_OPTION{0}{0,1,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,1}"));
    QCOMPARE(ask("SET_SHUTDOWN_OPTION(2,1,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,1)"),
             QString("RES_SET_SHUTDOWN_OPTION{-1}"));
}

void TestShutdownController::callReportsBusErrors()
{
    // call() hands back the receiver's bare reply text; an address with no receiver yields "Error"
    // instead of a negative result.
    QCOMPARE(controller->call("TimerController", "START_TIMER_ACTION(5)"),
             std::string("SUCCESSFUL"));
    QCOMPARE(controller->call("NoSuchComponent", "ANYTHING"), std::string("Error"));
}

void TestShutdownController::destructorDeletesTimerActions()
{
    // This request takes handle 5 and the power failure event after it takes handle 6. Both
    // actions are still held when the controller is destroyed, and they are deleted in the order
    // 6, 5.
    ask("EXEC_USER_SHUTDOWN(30)");
    ask("DISTRIBUTE_EVENT(2001,\"\")");
    timers->received.clear();
    controller.reset();
    QCOMPARE(timers->received, QStringList({"DELETE_TIMER_ACTION(6)", "DELETE_TIMER_ACTION(5)"}));
    // The address is free again.
    QCOMPARE(ask("GET_SHUTDOWN_OPTION"), QString("<bus error -10>"));
}

QTEST_GUILESS_MAIN(TestShutdownController)
#include "tst_shutdowncontroller.moc"
