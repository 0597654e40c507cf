/*
 * Exercises the in-process message bus: what a sniffer sees at each layer, how nested calls are
 * numbered, when calls and registrations are refused with -10, and how a receiver is swapped and
 * put back. The bus tests make a Communication, register receivers under names, call them and
 * compare result code and reply. The table of names belongs to the whole process, so a test must
 * disconnect what it connected, or let a bus destructor do it, before the names can be used again.
 * The last test leaves the bus aside and checks a lock that threads share by name.
 */
#include "AddressBuilder.h"
#include "Communication.h"
#include "MutexLock.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <vector>

namespace {

Address addr(const std::string &name)
{
    AddressBuilder builder;
    builder.setInstanceName(name);
    return builder.createAddress();
}

// Receiver that keeps the messages it got and answers through a replaceable function, so a test
// can script the reply or call back into the bus from inside receive.
class FakeComponent : public Receivable
{
public:
    // The default reply OK also tells an untouched receiver from a replacement in
    // switchAndRollback.
    std::function<std::string(const std::string &)> answer = [](const std::string &) {
        return std::string("OK");
    };
    std::vector<std::string> received;

    CommunicationData receive(CommunicationData message) override
    {
        // Recorded before the answer is worked out, so a nested call made by the answer finds the
        // outer message already in the list.
        received.push_back(message.getMessage());
        return CommunicationData(answer(message.getMessage()));
    }
};

// Puts calls and returns of all layers into one list, which lets a test compare their order across
// layers and not just their texts.
class RecordingSniffer : public AbstractSniffer
{
public:
    QStringList lines;
    void callbackCall(const std::string &layer, const std::string &text) override
    {
        lines << QString::fromStdString("call " + layer + " " + text);
    }
    void callbackReturn(const std::string &layer, const std::string &text) override
    {
        lines << QString::fromStdString("return " + layer + " " + text);
    }
};

// Reads the number in the first pair of parentheses: "call Envelope (17)M" gives 17. It suits
// Envelope lines only, since in a Packet line the first pair holds the two names and the
// conversion would give 0.
long long sessionOf(const QString &envelopeLine)
{
    const int open = envelopeLine.indexOf('(');
    const int close = envelopeLine.indexOf(')');
    return envelopeLine.mid(open + 1, close - open - 1).toLongLong();
}

} // namespace

class TestCommunication : public QObject
{
    Q_OBJECT

private slots:
    void framesSeenByTheSniffer();
    void nestedCallsGetConsecutiveSessions();
    void undeliverableCalls_data();
    void undeliverableCalls();
    void registration();
    void switchAndRollback();
    void replyStartingWithParenthesisIsKept();
    void callsFromSeveralThreads();
    void namedLock();
};

void TestCommunication::framesSeenByTheSniffer()
{
    Communication bus;
    FakeComponent retarder;
    retarder.answer = [](const std::string &) { return std::string("R"); };
    QCOMPARE(bus.connect(addr("RetarderController"), &retarder), 0);
    RecordingSniffer sniffer;
    bus.setSniffer(&sniffer);

    CommunicationData reply;
    QCOMPARE(bus.call(addr("Sentrel"), addr("RetarderController"), CommunicationData("M"), &reply),
             0);
    QCOMPARE(reply.getMessage(), std::string("R"));
    QCOMPARE(retarder.received, std::vector<std::string>{"M"});

    // Four layers report one call and one return each. The size is checked first because the next
    // statement reads lines[1].
    QCOMPARE(sniffer.lines.size(), 8);
    // Taken from the run and not fixed, as only its being the same in all six framed lines
    // matters.
    const QString s = QString::number(sessionOf(sniffer.lines[1]));
    // On the way in the session is put in front first, then the address pair; on the way back they
    // come off in reverse order. The pair is swapped in the reply, because the receiver has become
    // the sender.
    const QStringList expected = {
        "call Communication M",
        "call Envelope (" + s + ")M",
        "call Packet (Sentrel,RetarderController)(" + s + ")M",
        "call LocalConnection (Sentrel,RetarderController)(" + s + ")M",
        "return LocalConnection (RetarderController,Sentrel)(" + s + ")R",
        "return Packet (RetarderController,Sentrel)(" + s + ")R",
        "return Envelope (" + s + ")R",
        "return Communication R",
    };
    QCOMPARE(sniffer.lines, expected);
    // The sniffer is declared after the bus and so destroyed before it; clearing the pointer keeps
    // the bus from holding one to a dead object.
    bus.setSniffer(nullptr);
    QCOMPARE(bus.disconnect(addr("RetarderController"), &retarder), 0);
}

// Re-enters CompA while its first call is still open: Outside calls CompA, that calls CompB, and
// that calls CompA again. The two flags let each component call out once, which ends the
// recursion.
void TestCommunication::nestedCallsGetConsecutiveSessions()
{
    Communication bus;
    FakeComponent a, b;
    bool aCalledB = false, bCalledA = false;
    a.answer = [&](const std::string &m) {
        if (!aCalledB) {
            aCalledB = true;
            CommunicationData r;
            const int result =
                bus.call(addr("CompA"), addr("CompB"), CommunicationData("ping"), &r);
            return m + "/" + std::to_string(result) + ":" + r.getMessage();
        }
        return std::string("A-inner");
    };
    b.answer = [&](const std::string &) {
        if (!bCalledA) {
            bCalledA = true;
            CommunicationData r;
            const int result =
                bus.call(addr("CompB"), addr("CompA"), CommunicationData("pong"), &r);
            return "B/" + std::to_string(result) + ":" + r.getMessage();
        }
        return std::string("B-inner");
    };
    bus.connect(addr("CompA"), &a);
    bus.connect(addr("CompB"), &b);
    RecordingSniffer sniffer;
    bus.setSniffer(&sniffer);

    CommunicationData reply;
    QCOMPARE(bus.call(addr("Outside"), addr("CompA"), CommunicationData("go"), &reply), 0);
    // Built from the inside out: the second entry into CompA gives A-inner, CompB makes
    // B/0:A-inner of it, and the first CompA answer puts go/0: in front. Each 0 is the result of a
    // nested call.
    QCOMPARE(reply.getMessage(), std::string("go/0:B/0:A-inner"));

    // A nested call takes its number when it starts, while the outer ones are still open, so the
    // Envelope call lines carry neighbouring sessions in the order of nesting.
    std::vector<long long> sessions;
    for (const QString &line : sniffer.lines)
        if (line.startsWith("call Envelope"))
            sessions.push_back(sessionOf(line));
    QCOMPARE(sessions.size(), size_t(3));
    QCOMPARE(sessions[1], sessions[0] + 1);
    QCOMPARE(sessions[2], sessions[1] + 1);
    bus.setSniffer(nullptr);
    bus.disconnect(addr("CompA"), &a);
    bus.disconnect(addr("CompB"), &b);
}

void TestCommunication::undeliverableCalls_data()
{
    // The first row is a well-formed name without a receiver; the others have a receiver, but a
    // name that delivery cannot use.
    QTest::addColumn<QString>("name");
    QTest::newRow("nobody") << "Nobody";
    QTest::newRow("hyphen") << "Bad-Name";
    QTest::newRow("leading digit") << "1Component";
}

void TestCommunication::undeliverableCalls()
{
    QFETCH(QString, name);
    Communication bus;
    FakeComponent component;
    // Registration itself succeeds; delivery cannot, since the frame cannot carry the name.
    bus.connect(addr(name.toStdString()), name == "Nobody" ? nullptr : &component);
    RecordingSniffer sniffer;
    bus.setSniffer(&sniffer);
    CommunicationData reply("unchanged");
    QCOMPARE(bus.call(addr("Sentrel"), addr(name.toStdString()), CommunicationData("X"), &reply),
             -10);
    QVERIFY(component.received.empty());
    // A failed call still ends with the return line of the top layer.
    QVERIFY(sniffer.lines.last().startsWith("return Communication"));
    bus.setSniffer(nullptr);
    // The result is not compared, because in the Nobody row the null receiver was refused and
    // there is nothing to remove.
    bus.disconnect(addr(name.toStdString()), &component);
}

// A name has one receiver at a time. A second connect, a null receiver, and a disconnect by
// another object than the registered one give -10 and change nothing.
void TestCommunication::registration()
{
    Communication bus;
    FakeComponent first, second;
    QCOMPARE(bus.connect(addr("UPSController"), &first), 0);
    QCOMPARE(bus.connect(addr("UPSController"), &second), -10);
    QCOMPARE(bus.connect(addr("NullReceiver"), nullptr), -10);
    // A refused null registration leaves nothing behind.
    QCOMPARE(bus.connect(addr("NullReceiver"), &second), 0);
    // The name is registered, but to first; the call below shows that first still answers.
    QCOMPARE(bus.disconnect(addr("UPSController"), &second), -10);
    QCOMPARE(bus.disconnect(addr("NotThere"), &first), -10);

    CommunicationData reply;
    // The sender's address needs no registration, only the receiver's does.
    QCOMPARE(bus.call(addr("Unregistered"), addr("UPSController"), CommunicationData("Q"), &reply),
             0);
    QCOMPARE(first.received, std::vector<std::string>{"Q"});

    QCOMPARE(bus.disconnect(addr("UPSController"), &first), 0);
    QCOMPARE(bus.call(addr("Sentrel"), addr("UPSController"), CommunicationData("Q"), &reply), -10);
    QCOMPARE(bus.disconnect(addr("NullReceiver"), &second), 0);

    // A second bus object sees the same process-wide table.
    {
        Communication other;
        QCOMPARE(other.connect(addr("Shared"), &first), 0);
        QCOMPARE(bus.call(addr("Sentrel"), addr("Shared"), CommunicationData("S"), &reply), 0);
    } // its destructor removes what it registered
    QCOMPARE(bus.call(addr("Sentrel"), addr("Shared"), CommunicationData("S"), &reply), -10);
}

// A switch puts another receiver behind a registered name and keeps the displaced one for a single
// rollback. An unknown name, a second switch and a rollback with nothing to undo give false.
void TestCommunication::switchAndRollback()
{
    Communication bus;
    FakeComponent original, replacement;
    replacement.answer = [](const std::string &) { return std::string("replayed"); };
    const Address a = addr("TimerController");
    bus.connect(a, &original);

    QVERIFY(!bus.rollbackReceiver(a));
    QVERIFY(!bus.switchReceiver(addr("Unknown"), &replacement));
    QVERIFY(bus.switchReceiver(a, &replacement));
    QVERIFY(!bus.switchReceiver(a, &original)); // one level only

    CommunicationData reply;
    QCOMPARE(bus.call(addr("Sentrel"), a, CommunicationData("T"), &reply), 0);
    QCOMPARE(reply.getMessage(), std::string("replayed"));
    QVERIFY(original.received.empty());
    // While switched, original is not the receiver in force and cannot be disconnected; the
    // rollback has to come first.
    QCOMPARE(bus.disconnect(a, &original), -10);

    QVERIFY(bus.rollbackReceiver(a));
    QVERIFY(!bus.rollbackReceiver(a));
    QCOMPARE(bus.call(addr("Sentrel"), a, CommunicationData("T"), &reply), 0);
    QCOMPARE(reply.getMessage(), std::string("OK"));
    // One message, from the call after the rollback; the earlier one went to the replacement.
    QCOMPARE(original.received.size(), size_t(1));
    QCOMPARE(bus.disconnect(a, &original), 0);
}

// The reply looks like the session and address framing that the layers strip on the way back. Only
// what the bus itself added may come off.
void TestCommunication::replyStartingWithParenthesisIsKept()
{
    Communication bus;
    FakeComponent component;
    component.answer = [](const std::string &) { return std::string("(5)(A,B)rest"); };
    bus.connect(addr("Echo"), &component);
    CommunicationData reply;
    // An empty message is delivered like any other.
    QCOMPARE(bus.call(addr("Sentrel"), addr("Echo"), CommunicationData(""), &reply), 0);
    QCOMPARE(reply.getMessage(), std::string("(5)(A,B)rest"));
    bus.disconnect(addr("Echo"), &component);
}

void TestCommunication::callsFromSeveralThreads()
{
    Communication bus;
    class Counter : public Receivable
    {
    public:
        // Atomic because four threads call in, and the count must not depend on the bus letting
        // one through at a time.
        std::atomic<int> calls{0};
        CommunicationData receive(CommunicationData message) override
        {
            ++calls;
            return CommunicationData("RES_" + message.getMessage());
        }
    } counter;
    bus.connect(addr("Counter"), &counter);

    std::atomic<int> failures{0};
    std::vector<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, since the loop changes it while the thread runs; bus and
        // failures are shared by reference and outlive the joined threads.
        threads.push_back(QThread::create([&bus, &failures, t] {
            for (int i = 0; i < 500; ++i) {
                CommunicationData reply;
                // Unique for each call, for example N2_37, so that a reply handed to the wrong
                // caller differs from the expected RES_N2_37.
                const std::string m = "N" + std::to_string(t) + "_" + std::to_string(i);
                if (bus.call(addr("Worker"), addr("Counter"), CommunicationData(m), &reply) != 0 ||
                    reply.getMessage() != "RES_" + m)
                    ++failures;
            }
        }));
        threads.back()->start();
    }
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(20000));
        delete thread;
    }
    QCOMPARE(failures.load(), 0);
    // 4 threads times 500 calls.
    QCOMPARE(counter.calls.load(), 2000);
    bus.disconnect(addr("Counter"), &counter);
}

// Objects made with the same name compete for one lock, which the constructor takes and unlock
// gives back.
void TestCommunication::namedLock()
{
    std::atomic<bool> secondHeld{false};
    // On the heap so that the test can end it before another object of that name is made.
    auto *first = new MutexLock("LOGON_STATE");
    QVERIFY(!first->failed());
    // The constructor already holds the lock, and asking again through the same object is refused.
    QVERIFY(!first->lock(100));

    QThread *other = QThread::create([&secondHeld] {
        MutexLock second("LOGON_STATE");
        secondHeld = !second.failed();
    });
    other->start();
    // Gives the other thread 100 ms to reach its constructor, which must then be waiting.
    QTest::qWait(100);
    QVERIFY(!secondHeld); // blocked while the first holds it
    QVERIFY(first->unlock());
    // The lock can be given back once; after that the object holds nothing and reports itself as
    // failed.
    QVERIFY(!first->unlock());
    QVERIFY(first->failed());
    QVERIFY(other->wait(5000));
    QVERIFY(secondHeld.load());
    delete other;
    delete first;

    MutexLock again("LOGON_STATE"); // the registry entry was dropped and comes back
    QVERIFY(!again.failed());
}

QTEST_GUILESS_MAIN(TestCommunication)
#include "tst_communication.moc"
