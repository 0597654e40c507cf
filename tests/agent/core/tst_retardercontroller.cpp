/*
 * Follows a delayed command from request to arrival: a SET_RETARD text goes over the bus to the
 * retarder, which waits out the delay and sends the quoted command to the named component, where a
 * recording receiver keeps it. Deliveries reach the receiver through the test thread's event loop,
 * so the cases wait with QTRY macros or qWait() instead of blocking. Cases about logic use a clock
 * moved by hand and fast ticks; cases about pace use real time and allow for a busy machine. Two
 * of them also count the retarder's trace lines, to show that it sleeps between due times.
 */
#include "BusTestComponents.h"
#include "Communication.h"
#include "RetardData.h"
#include "RetarderController.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>

namespace {

// Returns "Error" when the bus call itself fails and the reply text otherwise. A refused request
// therefore gives an empty string, which stays distinct from a retarder that can't be reached.
std::string askRetarder(Communication &bus, const std::string &message)
{
    CommunicationData reply;
    const int result = bus.call(busAddress("Tester"), busAddress("RetarderController"),
                                CommunicationData(message), &reply);
    return result < 0 ? "Error" : reply.getMessage();
}

// Fast ticks on a clock the test moves: delivery depends only on the clock.
constexpr int kFastTick = 10;
// The retarder and the test read their clocks in whole milliseconds, so a
// delay can read one short of itself though it was kept.
constexpr int kClockGrainMs = 1;
constexpr int kSettle = 100; // several fast ticks

// Counts the retarder's passes over its pending entries: each pass traces
// one line per entry.
std::atomic<int> s_passLines{0};

// Runs on whichever thread logs, hence the atomic counter. Nothing is passed on to the handler it
// replaced, so messages are not printed while a PassCounter lives.
void countPasses(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith("RetardedTime"))
        s_passLines.fetch_add(1);
}

// Swaps the process-wide message handler for its own lifetime and starts the count from zero.
// Declare it before the retarder, so that it is destroyed after it and sees its trace lines to the
// end. The count is shared, so use one at a time.
struct PassCounter
{
    PassCounter() : previous(qInstallMessageHandler(countPasses)) { s_passLines = 0; }
    ~PassCounter() { qInstallMessageHandler(previous); }
    int passes() const { return s_passLines.load(); }
    QtMessageHandler previous;
};

// Periodic work as the agent builds it: each delivery schedules the next one.
class PeriodicComponent : public RecordingComponent
{
public:
    // Schedules nothing by itself; the test makes the first schedule() call.
    PeriodicComponent(Communication *bus, int delayMs, int turns)
        : RecordingComponent(bus, "UPSController"), communication(bus), delayMs(delayMs),
          turns(turns)
    {
    }
    CommunicationData receive(CommunicationData message) override
    {
        // Recording comes first, so the size below includes this delivery. With 5 turns,
        // deliveries one to four each schedule another and the fifth does not, which makes five in
        // all.
        CommunicationData reply = RecordingComponent::receive(message);
        if (received.size() < turns)
            schedule();
        return reply;
    }
    // Runs inside receive() too, so the retarder must accept a request while one of its own
    // deliveries is still in progress. With a delay of 400 the text is
    // SET_RETARD(UPSController,400,"TURN").
    void schedule()
    {
        CommunicationData ignored;
        communication->call(
            address, busAddress("RetarderController"),
            CommunicationData("SET_RETARD(UPSController," + std::to_string(delayMs) + ",\"TURN\")"),
            &ignored);
    }
    Communication *communication;
    int delayMs;
    int turns;
};

} // namespace

class TestRetarderController : public QObject
{
    Q_OBJECT

private slots:
    void deliveredAfterDelay_data();
    void deliveredAfterDelay();
    void requests_data();
    void requests();
    void deliveryComesFromRetarder();
    void sleepsThroughTicksBeforeTheDueOne();
    void periodicWorkKeepsItsPace();
    void clockGoingBackAddsNothing();
    void acceptsNewWorkAfterGoingIdle();
    void nothingDeliveredAfterDestruction();
    void retardDataStreamForm();
};

void TestRetarderController::deliveredAfterDelay_data()
{
    // The delay stays text so that the retarder's own number parsing is tested, the hexadecimal
    // form included.
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("earliest");
    QTest::addColumn<int>("latest");
    // Real ticks of 500 ms: at most one tick late, plus a margin for a busy machine.
    QTest::newRow("zero: next tick") << "0" << 0 << 900;
    // The latest time is 2000 for the delay, 500 for one tick and 400 of margin, which gives 2900.
    QTest::newRow("two seconds") << "2000" << 2000 << 2900;
    QTest::newRow("hexadecimal 16 ms") << "0x10" << 16 << 900;
}

void TestRetarderController::deliveredAfterDelay()
{
    QFETCH(QString, delay);
    QFETCH(int, earliest);
    QFETCH(int, latest);

    Communication bus;
    RetarderController retarder(&bus);
    RecordingComponent ups(&bus, "UPSController");

    // Started before the request, so the measured time can't come out shorter than the delay
    // merely because the call took a while.
    QElapsedTimer since;
    since.start();
    QCOMPARE(askRetarder(bus, "SET_RETARD(UPSController," + delay.toStdString() + ",\"X\")"),
             std::string("OK"));
    QVERIFY(ups.received.isEmpty()); // never inside the scheduling call

    // Waits a second past the limit, so that a late delivery fails below with its measured time
    // instead of as a bare timeout.
    QTRY_COMPARE_WITH_TIMEOUT(ups.received.size(), 1, latest + 1000);
    const qint64 took = since.elapsed();
    QCOMPARE(ups.received.first(), QString("X"));
    QVERIFY2(took >= earliest - kClockGrainMs && took <= latest,
             qPrintable(QString::number(took)));
}

void TestRetarderController::requests_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("delivered"); // empty: nothing

    // Two layers of escaping: the C++ literal puts a backslash before each inner quote in the bus
    // text, and the retarder removes those backslashes before delivery.
    QTest::newRow("escaped quotes reach the receiver unescaped")
        << "SET_RETARD(EventLogComponent,0,\"EVENTLOG(1003, \\\"\\\")\")"
        << "OK"
        << "EVENTLOG(1003, \"\")";
    QTest::newRow("longer text after a well-formed request")
        << "SET_RETARD(EventLogComponent,0,\"A\")trailing"
        << "OK"
        << "A";
    QTest::newRow("address is not an identifier") << "SET_RETARD(1EventLog,0,\"A\")"
                                                  << ""
                                                  << "";
    QTest::newRow("delay is not a number") << "SET_RETARD(EventLogComponent,soon,\"A\")"
                                           << ""
                                           << "";
    QTest::newRow("command not quoted") << "SET_RETARD(EventLogComponent,0,A)"
                                        << ""
                                        << "";
    QTest::newRow("other command") << "SET_TIMER(EventLogComponent,0,\"A\")"
                                   << ""
                                   << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

// The clock never moves, yet a delay of 0 is due at once. A well-formed request therefore arrives
// within a few ticks, and silence means that it was refused, not that it still waits.
void TestRetarderController::requests()
{
    QFETCH(QString, message);
    QFETCH(QString, reply);
    QFETCH(QString, delivered);

    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    RetarderController retarder(&bus, nullptr, kFastTick, clock);
    RecordingComponent log(&bus, "EventLogComponent");

    QCOMPARE(QString::fromStdString(askRetarder(bus, message.toStdString())), reply);
    if (delivered.isEmpty()) {
        // 100 ms at ticks of 10 ms gives a wrongly accepted request about ten chances to show up.
        QTest::qWait(kSettle);
        QVERIFY(log.received.isEmpty());
    } else {
        QTRY_COMPARE(log.received, QStringList{delivered});
    }
}

void TestRetarderController::deliveryComesFromRetarder()
{
    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    FrameSniffer sniffer;
    bus.setSniffer(&sniffer);
    RetarderController retarder(&bus, nullptr, kFastTick, clock);
    RecordingComponent ups(&bus, "UPSController");

    askRetarder(bus, "SET_RETARD(UPSController,0,\"NOTIFY()\")");
    QTRY_COMPARE(ups.received.size(), 1);
    // The frame starts with sender and receiver: the command must come from the retarder's
    // address, not from "Tester", who asked for the delay.
    QVERIFY(sniffer.calls.last().startsWith("(RetarderController,UPSController)("));
    QVERIFY(sniffer.calls.last().endsWith(")NOTIFY()"));
    bus.setSniffer(nullptr);
}

void TestRetarderController::sleepsThroughTicksBeforeTheDueOne()
{
    Communication bus;
    // Expected count: the pass at 300 ms finds both entries and traces two lines, the pass at 600
    // ms finds one, so three together.
    PassCounter counter;
    RetarderController retarder(&bus, nullptr, kFastTick);
    RecordingComponent ups(&bus, "UPSController");

    askRetarder(bus, "SET_RETARD(UPSController,600,\"LATER\")");
    // Asked for second but due first: the new request must bring forward a wake-up already set for
    // 600 ms, or SOONER would arrive late.
    askRetarder(bus, "SET_RETARD(UPSController,300,\"SOONER\")");
    QTRY_COMPARE_WITH_TIMEOUT(ups.received.size(), 2, 3000);
    QCOMPARE(ups.received, (QStringList{"SOONER", "LATER"}));
    QVERIFY2(ups.arrivals[0] >= 300 - kClockGrainMs && ups.arrivals[1] >= 600 - kClockGrainMs,
             qPrintable(QString("%1 %2").arg(ups.arrivals[0]).arg(ups.arrivals[1])));
    // Ticking through 60 ticks would trace about 90 lines; a pass at each due
    // tick traces three (and a late wake on a busy machine a few more).
    QVERIFY2(counter.passes() >= 3 && counter.passes() <= 8,
             qPrintable(QString::number(counter.passes())));
}

void TestRetarderController::periodicWorkKeepsItsPace()
{
    constexpr int kTick = 100;
    constexpr int kDelay = 400;
    constexpr int kTurns = 5;
    Communication bus;
    PassCounter counter;
    RetarderController retarder(&bus, nullptr, kTick);
    // Only one entry is pending at a time, since each turn schedules the next, so a pass traces a
    // single line and lines equal passes.
    PeriodicComponent ups(&bus, kDelay, kTurns);

    ups.schedule();
    // The limit is 5 * (400 + 200) + 2000, or 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(ups.received.size(), kTurns, kTurns * (kDelay + 2 * kTick) + 2000);
    // Each turn never before its delay and on the tick after it at the latest
    // (with a margin for a busy machine), as with a tick every 100 ms.
    qint64 previous = 0;
    for (qint64 arrival : ups.arrivals) {
        // In numbers, each gap must lie between 399 and 800 ms. The gaps are measured from arrival
        // to arrival, so lateness in one turn is not charged to the next.
        QVERIFY2(arrival - previous >= kDelay - kClockGrainMs &&
                     arrival - previous <= kDelay + kTick + 300,
                 qPrintable(QString::number(arrival - previous)));
        previous = arrival;
    }
    // One pass per turn, where ticking would make four or five.
    QVERIFY2(counter.passes() >= kTurns && counter.passes() <= kTurns + 3,
             qPrintable(QString::number(counter.passes())));
}

void TestRetarderController::clockGoingBackAddsNothing()
{
    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    RetarderController retarder(&bus, nullptr, kFastTick, clock);
    RecordingComponent log(&bus, "EventLogComponent");

    askRetarder(bus, "SET_RETARD(EventLogComponent,1000,\"LATE\")");
    clock->advance(400);
    // Gives the retarder time to read the clock at 400. Without this pause it would see only the
    // sum of both steps, and no step back after progress.
    QTest::qWait(kSettle);
    clock->advance(-3600000); // a clock stepping back an hour must not count as an hour
    QTest::qWait(kSettle);
    // 400 + 599 makes 999 ms of counted time, one short of the delay. The backward step must
    // neither add to it nor take away from it.
    clock->advance(599);
    QTest::qWait(kSettle);
    QVERIFY(log.received.isEmpty());

    // The last millisecond completes the 1000. Had the step back been subtracted, the command
    // would still be an hour away.
    clock->advance(1);
    QTRY_COMPARE(log.received, QStringList{"LATE"});
}

void TestRetarderController::acceptsNewWorkAfterGoingIdle()
{
    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    RetarderController retarder(&bus, nullptr, kFastTick, clock);
    RecordingComponent log(&bus, "EventLogComponent");

    askRetarder(bus, "SET_RETARD(EventLogComponent,50,\"FIRST\")");
    clock->advance(50);
    QTRY_COMPARE(log.received, QStringList{"FIRST"});
    QTest::qWait(kSettle); // the tick stops with nothing pending

    // The clock already stands at 50 here. The new delay must count from this request, so nothing
    // may arrive until the clock moves again.
    askRetarder(bus, "SET_RETARD(EventLogComponent,50,\"SECOND\")");
    QTest::qWait(kSettle);
    QCOMPARE(log.received.size(), 1);
    clock->advance(50);
    QTRY_COMPARE(log.received, (QStringList{"FIRST", "SECOND"}));
}

void TestRetarderController::nothingDeliveredAfterDestruction()
{
    auto clock = std::make_shared<ManualClock>();
    Communication bus;
    // Declared outside the inner block, so the receiver outlives the retarder and could still
    // record a stray delivery.
    RecordingComponent log(&bus, "EventLogComponent");
    {
        RetarderController retarder(&bus, nullptr, kFastTick, clock);
        askRetarder(bus, "SET_RETARD(EventLogComponent,0,\"DUE_NOW\")");
        askRetarder(bus, "SET_RETARD(EventLogComponent,20,\"DUE_SOON\")");
        // Brings the second command due as well. From here to the end of the block this thread
        // must not run its event loop, or the commands would be delivered before the controller is
        // destroyed.
        clock->advance(20);
        // Both fall due on the tick thread, while this thread runs no events:
        // their deliveries are queued when the controller goes.
        QVERIFY(clock->waitForReads(1));
    }
    // The event loop runs again here, so a delivery that survived the controller would reach the
    // log now.
    QTest::qWait(kSettle);
    QVERIFY(log.received.isEmpty());
    // With the retarder gone, the bus call to its address must fail instead of returning an empty
    // reply.
    QCOMPARE(askRetarder(bus, "SET_RETARD(EventLogComponent,0,\"A\")"), std::string("Error"));
}

void TestRetarderController::retardDataStreamForm()
{
    RetardData data;
    data.setAddr("UPSController");
    // The largest unsigned 64-bit value; it would not survive a detour through a signed 64-bit
    // number.
    data.setRetardTime(18446744073709551615ull);
    // The bytes C3 A9 are one accented letter in UTF-8. Read as Latin-1 they would become two
    // characters, so this catches a wrong conversion.
    data.setExecCommand("EVENTLOG(1003, \"\xc3\xa9\")");

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << data;
    }
    QDataStream in(bytes);
    // Reads the bytes as three plain strings, without RetardData's own operator. This pins the
    // order and the time's decimal text form; a round trip alone would pass even if writer and
    // reader changed together.
    QString addr, time, command;
    in >> addr >> time >> command;
    QCOMPARE(addr, QString("UPSController"));
    QCOMPARE(time, QString("18446744073709551615"));
    QCOMPARE(command, QString::fromUtf8("EVENTLOG(1003, \"\xc3\xa9\")"));

    RetardData back;
    QDataStream again(bytes);
    again >> back;
    QCOMPARE(back.getAddr(), data.getAddr());
    QCOMPARE(back.getRetardTime(), data.getRetardTime());
    QCOMPARE(back.getExecCommand(), data.getExecCommand());
}

QTEST_GUILESS_MAIN(TestRetarderController)
#include "tst_retardercontroller.moc"
