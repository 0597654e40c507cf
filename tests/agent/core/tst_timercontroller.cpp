/*
 * Drives a TimerController over a Communication bus with text commands and checks both the replies
 * and the messages that due actions send to recording receivers. Most cases use a Fixture whose
 * clock moves by hand, so a 5000 ms wait passes in one step while the service ticks every 10 ms of
 * real time. The remaining cases run on real time to check when actions fire and how few passes
 * the worker makes. Firing is seen only after the test thread has run its event loop, so a test
 * waits after moving time before it looks at what arrived.
 */
#include "BusTestComponents.h"
#include "Communication.h"
#include "TimerActionData.h"
#include "TimerController.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A failed bus call comes back as "Error", which keeps it apart from an empty text: the service's
// silence on a malformed request is checked as "".
QString ask(Communication &bus, const QString &message)
{
    CommunicationData reply;
    const int result = bus.call(busAddress("Tester"), busAddress("TimerController"),
                                CommunicationData(message.toStdString()), &reply);
    return result < 0 ? "Error" : QString::fromStdString(reply.getMessage());
}

// The reply reads RES_GET_TIMER_ACTION_STATE{0}{state,wait,remaining}, where the state is 0 for
// stopped, 1 for running, 2 for paused and -1 for a handle not in use.
QString state(Communication &bus, int handle)
{
    return ask(bus, QString("GET_TIMER_ACTION_STATE(%1)").arg(handle));
}

// Real milliseconds between ticks of the service, whatever the manual clock shows.
constexpr int kFastTick = 10;
constexpr int kSettle = 100; // several fast ticks

// A fixture on a hand-moved clock: an action fires only when the test moves time.
struct Fixture
{
    // The member order matters: the timer is built from the clock and the bus, so both must come
    // before it, and the receiver and the timer are destroyed before the bus they hold a pointer
    // to.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Communication bus;
    TimerController timer{&bus, nullptr, kFastTick, clock};
    RecordingComponent login{&bus, "LoginController"};

    // Moves the clock and lets the tick thread see it.
    void pass(long long ms)
    {
        // The clock must move before the wait. The wait runs this thread's event loop as well,
        // which lets a delivery queued by the tick thread reach the receiver before the caller
        // checks it.
        clock->advance(ms);
        QTest::qWait(kSettle);
    }
};

// Counts the running actions' lines traced by the service's passes.
std::atomic<int> s_passLines{0};

// Runs on whichever thread logs, hence the atomic counter. While it is installed, other messages
// are dropped instead of printed.
void countPasses(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith("WaitTime"))
        s_passLines.fetch_add(1);
}

// The remaining time a state reply reports.
long long remainingIn(const QString &reply)
{
    // From "RES_GET_TIMER_ACTION_STATE{0}{1,5000,1}" the part after the second comma is "1}", and
    // cutting at the brace leaves 1. A reply of another form gives 0, since the conversion fails.
    return reply.section(',', 2).section('}', 0, 0).toLongLong();
}

} // namespace

// Qt Test runs the private slots in their declared order and calls a slot's _data partner first,
// running the test once for each row it adds.
class TestTimerController : public QObject
{
    Q_OBJECT

private slots:
    void commandSequences_data();
    void commandSequences();
    void firesOnceWithHandleAndArguments_data();
    void firesOnceWithHandleAndArguments();
    void pauseShiftsFiring();
    void clockGoingBackAddsNothing();
    void firesOnRealTicks_data();
    void firesOnRealTicks();
    void sleptTicksStillCount();
    void nothingFiredAfterDestruction();
    void actionDataStreamForm();
};

void TestTimerController::commandSequences_data()
{
    // Both lists of a row must have the same length, because the test indexes the replies by the
    // position of the command.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("replies");

    const QString create = "CREATE_TIMER_ACTION(LoginController,5000,\"NOTIFY_TIMEOUT\",\"\")";
    QTest::newRow("handles count from 1 and are not reused")
        << QStringList{create, "DELETE_TIMER_ACTION(1)", create, create}
        << QStringList{"1", "SUCCESSFUL", "2", "3"};
    QTest::newRow("start only when stopped")
        << QStringList{create, "START_TIMER_ACTION(1)", "START_TIMER_ACTION(1)"}
        << QStringList{"1", "SUCCESSFUL", "FAILED"};
    // The first stop fails because a new action is stopped already. After start and pause the stop
    // succeeds, and repeating it fails again.
    QTest::newRow("stop only when running or paused")
        << QStringList{create,
                       "STOP_TIMER_ACTION(1)",
                       "START_TIMER_ACTION(1)",
                       "PAUSE_TIMER_ACTION(1)",
                       "STOP_TIMER_ACTION(1)",
                       "STOP_TIMER_ACTION(1)"}
        << QStringList{"1", "FAILED", "SUCCESSFUL", "SUCCESSFUL", "SUCCESSFUL", "FAILED"};
    // Walks through the refused moves as well as the accepted ones: a pause or resume of a stopped
    // action, a resume of a running one and a second pause.
    QTest::newRow("pause only when running, resume only when paused")
        << QStringList{create,
                       "PAUSE_TIMER_ACTION(1)",
                       "RESUME_TIMER_ACTION(1)",
                       "START_TIMER_ACTION(1)",
                       "RESUME_TIMER_ACTION(1)",
                       "PAUSE_TIMER_ACTION(1)",
                       "PAUSE_TIMER_ACTION(1)",
                       "RESUME_TIMER_ACTION(1)"}
        << QStringList{"1",      "FAILED",     "FAILED", "SUCCESSFUL",
                       "FAILED", "SUCCESSFUL", "FAILED", "SUCCESSFUL"};
    // The refused update must leave the data alone, so the state still shows 5000 in between. Once
    // stopped, the update sets both the wait and the remaining time to 9000.
    QTest::newRow("update only while stopped, keeping the handle")
        << QStringList{create,
                       "START_TIMER_ACTION(1)",
                       "UPDATE_ACTION_DATA(1,LoginController,9000,\"B\",\"\")",
                       "GET_TIMER_ACTION_STATE(1)",
                       "STOP_TIMER_ACTION(1)",
                       "UPDATE_ACTION_DATA(1,LoginController,9000,\"B\",\"\")",
                       "GET_TIMER_ACTION_STATE(1)"}
        << QStringList{"1",
                       "SUCCESSFUL",
                       "FAILED",
                       "RES_GET_TIMER_ACTION_STATE{0}{1,5000,5000}",
                       "SUCCESSFUL",
                       "SUCCESSFUL",
                       "RES_GET_TIMER_ACTION_STATE{0}{0,9000,9000}"};
    // The clock stands still throughout, so the remaining time stays at the full 5000 even after
    // running and pausing.
    QTest::newRow("state reply follows the state")
        << QStringList{create, "GET_TIMER_ACTION_STATE(1)", "START_TIMER_ACTION(1)",
                       "PAUSE_TIMER_ACTION(1)", "GET_TIMER_ACTION_STATE(1)"}
        << QStringList{"1", "RES_GET_TIMER_ACTION_STATE{0}{0,5000,5000}", "SUCCESSFUL",
                       "SUCCESSFUL", "RES_GET_TIMER_ACTION_STATE{0}{2,5000,5000}"};
    // Deleting an unused handle counts as done and answers SUCCESSFUL, unlike the other changes,
    // which fail. The state query still answers in its usual form, with -1 as the state.
    QTest::newRow("handle not in use")
        << QStringList{"START_TIMER_ACTION(9)",
                       "STOP_TIMER_ACTION(9)",
                       "PAUSE_TIMER_ACTION(9)",
                       "RESUME_TIMER_ACTION(9)",
                       "UPDATE_ACTION_DATA(9,LoginController,1,\"B\",\"\")",
                       "DELETE_TIMER_ACTION(9)",
                       "GET_TIMER_ACTION_STATE(9)",
                       "START_TIMER_ACTION(0)"}
        << QStringList{"FAILED",
                       "FAILED",
                       "FAILED",
                       "FAILED",
                       "FAILED",
                       "SUCCESSFUL",
                       "RES_GET_TIMER_ACTION_STATE{0}{-1,0,0}",
                       "FAILED"};
    // The faults are a wait that is no number, a command text without quotes, a handle that is no
    // number, an unknown command and an empty message. The valid request at the end gets handle 1,
    // so the refused ones used up none.
    QTest::newRow("malformed requests get no reply")
        << QStringList{"CREATE_TIMER_ACTION(LoginController,soon,\"A\",\"\")",
                       "CREATE_TIMER_ACTION(LoginController,5,A,\"\")",
                       "START_TIMER_ACTION(x)",
                       "UNKNOWN_COMMAND(1)",
                       "",
                       create}
        << QStringList{"", "", "", "", "", "1"};
}

// A new Fixture for each row makes handles start from 1 again, which the expected replies rely on.
void TestTimerController::commandSequences()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, replies);
    Fixture f;
    for (int i = 0; i < commands.size(); ++i)
        QCOMPARE(ask(f.bus, commands[i]), replies[i]);
    // Moves no time but still lasts several fast ticks, enough for a wrongly fired action to show
    // up.
    f.pass(0);
    QVERIFY(f.login.received.isEmpty()); // no time passed: nothing fired
}

void TestTimerController::firesOnceWithHandleAndArguments_data()
{
    QTest::addColumn<QString>("receiver");
    // The arguments are written as they stand in the bus command, with their surrounding quotes.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("fired"); // empty: the receiver is not on the bus

    QTest::newRow("no arguments") << "LoginController"
                                  << "\"\""
                                  << "NOTIFY_TIMEOUT(2)";
    // The stored text follows the handle after a comma. Without arguments the comma is left out
    // too, as the row above expects.
    QTest::newRow("arguments as stored") << "LoginController"
                                         << "\"1,x\""
                                         << "NOTIFY_TIMEOUT(2,1,x)";
    // On the bus the argument reads "\"a b\"" with backslashes. The service removes the escapes
    // once, so the fired command carries plain quotes.
    QTest::newRow("quoted argument the creator escaped") << "LoginController"
                                                         << "\"\\\"a b\\\"\""
                                                         << "NOTIFY_TIMEOUT(2,\"a b\")";
    QTest::newRow("receiver not on the bus") << "NobodyHere"
                                             << "\"\""
                                             << "";
}

void TestTimerController::firesOnceWithHandleAndArguments()
{
    QFETCH(QString, receiver);
    QFETCH(QString, arguments);
    QFETCH(QString, fired);
    Fixture f;

    // A second action that is never started must stay silent.
    QCOMPARE(ask(f.bus, "CREATE_TIMER_ACTION(LoginController,0,\"IDLE\",\"\")"), QString("1"));
    // The idle action took handle 1, so this one must be 2, the number in the expected fired
    // texts.
    QCOMPARE(
        ask(f.bus,
            QString("CREATE_TIMER_ACTION(%1,5000,\"NOTIFY_TIMEOUT\",%2)").arg(receiver, arguments)),
        QString("2"));
    QCOMPARE(ask(f.bus, "START_TIMER_ACTION(2)"), QString("SUCCESSFUL"));

    // One millisecond short of the wait: nothing may fire, and 5000 - 4999 leaves 1 in the state
    // reply.
    f.pass(4999);
    QVERIFY(f.login.received.isEmpty());
    QCOMPARE(state(f.bus, 2), QString("RES_GET_TIMER_ACTION_STATE{0}{1,5000,1}"));

    f.pass(1);
    // With no receiver there is no message to wait for, and the state check below alone shows that
    // the action ended.
    if (!fired.isEmpty())
        QTRY_COMPARE(f.login.received, QStringList{fired});
    // Fired (or failed to reach its receiver): stopped, ready to start again.
    QCOMPARE(state(f.bus, 2), QString("RES_GET_TIMER_ACTION_STATE{0}{0,5000,5000}"));
    // Twice the waiting time passes without a second message, so an action that fired does not
    // repeat by itself. The start after it succeeds because the action is stopped.
    f.pass(10000);
    QCOMPARE(f.login.received.size(), fired.isEmpty() ? 0 : 1);
    QCOMPARE(ask(f.bus, "START_TIMER_ACTION(2)"), QString("SUCCESSFUL"));
}

// 3000 ms of running leave 2000. The 10000 ms spent paused take nothing off, so after the resume
// 1999 ms are still too few and one more fires the action.
void TestTimerController::pauseShiftsFiring()
{
    Fixture f;
    ask(f.bus, "CREATE_TIMER_ACTION(LoginController,5000,\"NOTIFY_TIMEOUT\",\"\")");
    ask(f.bus, "START_TIMER_ACTION(1)");
    f.pass(3000);
    QCOMPARE(ask(f.bus, "PAUSE_TIMER_ACTION(1)"), QString("SUCCESSFUL"));
    f.pass(10000); // paused time does not count
    QCOMPARE(state(f.bus, 1), QString("RES_GET_TIMER_ACTION_STATE{0}{2,5000,2000}"));
    QCOMPARE(ask(f.bus, "RESUME_TIMER_ACTION(1)"), QString("SUCCESSFUL"));
    f.pass(1999);
    QVERIFY(f.login.received.isEmpty());
    f.pass(1);
    QTRY_COMPARE(f.login.received, QStringList{"NOTIFY_TIMEOUT(1)"});
}

// A step back of two hours counts as zero, neither adding to nor taking from the time already run:
// 1000 + 0 + 3999 = 4999 is too early, and the last millisecond makes 5000.
void TestTimerController::clockGoingBackAddsNothing()
{
    Fixture f;
    ask(f.bus, "CREATE_TIMER_ACTION(LoginController,5000,\"NOTIFY_TIMEOUT\",\"\")");
    ask(f.bus, "START_TIMER_ACTION(1)");
    f.pass(1000);
    f.pass(-7200000);
    f.pass(3999);
    QVERIFY(f.login.received.isEmpty());
    f.pass(1);
    QTRY_COMPARE(f.login.received, QStringList{"NOTIFY_TIMEOUT(1)"});
}

void TestTimerController::firesOnRealTicks_data()
{
    QTest::addColumn<int>("waitMs");
    // Another action running since that long before the start; -1 for none.
    QTest::addColumn<int>("otherSinceMs");
    // Started again at once when it first fired, as a repeating wait is.
    QTest::addColumn<bool>("restarted");
    // Firing on a 1000 ms grid begun at the start would come at about 2000 ms, past the 1500 + 400
    // the test allows.
    QTest::newRow("the service's first action") << 1500 << -1 << false;
    // The grid of the other action is 500 ms ahead. A wait rounded up to its next mark would last
    // about 1500 ms, more than the 1400 allowed.
    QTest::newRow("started between two ticks") << 1000 << 500 << false;
    QTest::newRow("started again as it fired") << 1000 << -1 << true;
}

void TestTimerController::firesOnRealTicks()
{
    QFETCH(int, waitMs);
    QFETCH(int, otherSinceMs);
    QFETCH(bool, restarted);
    Communication bus;
    // Built without a tick length or a clock, so the service runs on its defaults and on real
    // time.
    TimerController timer(&bus);
    RecordingComponent tray(&bus, "TrayIconController");
    RecordingComponent login(&bus, "LoginController");

    int handle = 1;
    // The other action takes handle 1 and waits ten minutes, so it stays running for the whole
    // test without firing.
    if (otherSinceMs >= 0) {
        ask(bus, "CREATE_TIMER_ACTION(LoginController,600000,\"NOTIFY_TIMEOUT\",\"\")");
        ask(bus, "START_TIMER_ACTION(1)");
        QTest::qWait(otherSinceMs);
        handle = 2;
    }
    ask(bus, QString("CREATE_TIMER_ACTION(TrayIconController,%1,\"NOTIFY_UPS_REMAIN_INFO\",\"\")")
                 .arg(waitMs));
    // Started before the command is sent, so the measured time includes the call and cannot come
    // out shorter than a correctly kept wait.
    QElapsedTimer since;
    since.start();
    QCOMPARE(ask(bus, QString("START_TIMER_ACTION(%1)").arg(handle)), QString("SUCCESSFUL"));
    if (restarted) {
        QTRY_COMPARE_WITH_TIMEOUT(tray.received.size(), 1, 5000);
        // Measures the second wait alone; the first one has already ended here.
        since.start();
        QCOMPARE(ask(bus, QString("START_TIMER_ACTION(%1)").arg(handle)), QString("SUCCESSFUL"));
    }
    const int fired = restarted ? 2 : 1;
    QTRY_COMPARE_WITH_TIMEOUT(tray.received.size(), fired, 5000);
    // At the waiting time after its own start, not at a tick of the
    // service's grid after it (up to 1000 ms later), with a margin for a
    // busy machine.
    QVERIFY2(since.elapsed() >= waitMs && since.elapsed() <= waitMs + 400,
             qPrintable(QString::number(since.elapsed())));
    QCOMPARE(tray.received.last(), QString("NOTIFY_UPS_REMAIN_INFO(%1)").arg(handle));
    QVERIFY(login.received.isEmpty());
}

// The service need not wake at each tick, but it must still report a remaining time as if it had.
// The handler counts the "WaitTime" lines to tell how many passes there were.
void TestTimerController::sleptTicksStillCount()
{
    constexpr int kTick = 100;
    const QtMessageHandler previous = qInstallMessageHandler(countPasses);
    s_passLines = 0;
    Communication bus;
    TimerController timer(&bus, nullptr, kTick);
    RecordingComponent login(&bus, "LoginController");

    ask(bus, "CREATE_TIMER_ACTION(LoginController,1000,\"NOTIFY_TIMEOUT\",\"\")");
    ask(bus, "START_TIMER_ACTION(1)");
    // Covers five ticks of 100 ms, which leaves about 500 of the 1000 ms.
    QTest::qWait(550);
    // The worker slept through the ticks, yet the state counts them: between
    // four and six ticks' worth on a busy machine.
    const long long running = remainingIn(state(bus, 1));
    QVERIFY2(running >= 400 && running <= 700, qPrintable(QString::number(running)));
    QCOMPARE(ask(bus, "PAUSE_TIMER_ACTION(1)"), QString("SUCCESSFUL"));
    // Read after the earlier state reply, so it can be lower but not higher.
    const long long paused = remainingIn(state(bus, 1));
    QVERIFY2(paused <= running, qPrintable(QString::number(paused)));
    // Three more ticks pass while paused, and the remaining time must not change at all.
    QTest::qWait(300);
    QCOMPARE(remainingIn(state(bus, 1)), paused);

    QElapsedTimer since;
    since.start();
    QCOMPARE(ask(bus, "RESUME_TIMER_ACTION(1)"), QString("SUCCESSFUL"));
    QTRY_COMPARE_WITH_TIMEOUT(login.received, QStringList{"NOTIFY_TIMEOUT(1)"}, 3000);
    // The resumed action needs what was left at the pause. The upper bound adds one tick, as the
    // due time may fall on the next one, and a margin for a busy machine.
    QVERIFY2(since.elapsed() >= paused && since.elapsed() <= paused + kTick + 400,
             qPrintable(QString::number(since.elapsed())));
    const int passes = s_passLines.load();
    qInstallMessageHandler(previous);
    // A pass at the due tick (and one more on a late wake), where ticking
    // through the 1000 ms of running time would trace ten lines.
    QVERIFY2(passes >= 1 && passes <= 3, qPrintable(QString::number(passes)));
}

// The receiver and the bus are declared outside the inner block, so they outlive the controller
// and would still take a late message.
void TestTimerController::nothingFiredAfterDestruction()
{
    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    RecordingComponent login(&bus, "LoginController");
    {
        TimerController timer(&bus, nullptr, kFastTick, clock);
        ask(bus, "CREATE_TIMER_ACTION(LoginController,10,\"NOTIFY_TIMEOUT\",\"\")");
        ask(bus, "START_TIMER_ACTION(1)");
        // Makes the 10 ms action due in one step.
        clock->advance(10);
        // Fires on the tick thread while this thread runs no events: the
        // delivery is still queued when the controller goes.
        QVERIFY(clock->waitForReads(1));
    }
    // Runs the events held back so far. A delivery that survived the controller would reach the
    // receiver here.
    QTest::qWait(kSettle);
    QVERIFY(login.received.isEmpty());
}

// The streamed form is five strings in a fixed order: handle, address, wait time, command and
// arguments. Reading them back as plain QStrings shows that the two numbers travel as text.
void TestTimerController::actionDataStreamForm()
{
    TimerActionData data;
    data.setHandle(7);
    data.setAddr("LoginController");
    data.setWaitTime(1800000);
    data.setExecCommand("NOTIFY_TIMEOUT");
    data.setExecCmdArgs("1,\"x\"");

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << data;
    }
    QDataStream in(bytes);
    QString fields[5];
    for (QString &field : fields)
        in >> field;
    QCOMPARE(QStringList(std::begin(fields), std::end(fields)),
             (QStringList{"7", "LoginController", "1800000", "NOTIFY_TIMEOUT", "1,\"x\""}));

    // The handle is checked through firedCommand(), which puts it before the arguments: 7 and
    // 1,"x" become NOTIFY_TIMEOUT(7,1,"x").
    TimerActionData back;
    QDataStream again(bytes);
    again >> back;
    QCOMPARE(back.firedCommand(), std::string("NOTIFY_TIMEOUT(7,1,\"x\")"));
    QCOMPARE(back.getAddr(), data.getAddr());
    QCOMPARE(back.getWaitTime(), data.getWaitTime());
}

// Runs the tests under a QCoreApplication, which provides the event loop the waits depend on
// without needing a display.
QTEST_GUILESS_MAIN(TestTimerController)
#include "tst_timercontroller.moc"
