// The browse-master election of several agents on loopback: each agent's
// election state, notice receiver and notice sender, wired as the
// remote-agent component wires them, with the notification ticks given by
// the test instead of the retarder. Agents speak from their own 127.0.0.x
// address and broadcast to 127.255.255.255 on a free port.

#include "AgentState.h"
#include "AgentUDPClient.h"
#include "AgentUDPServer.h"
#include "RegisterDelayGenerator.h"
#include "RemoteAgentError.h"
#include "ReservedPort.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace {

const QHostAddress kBroadcast(QStringLiteral("127.255.255.255"));
constexpr int kLimit = 3;
constexpr int kHeardMs = 3000;
// How long a notice that one agent heard may take to reach another.
constexpr int kNotHeardMs = 300;

// The server emits on its own thread, and a spy records in the thread that
// emits: the test reads what it heard through this object of the test's
// thread, so that no list is read while another thread appends to it.
class HeardRelay : public QObject
{
    Q_OBJECT
signals:
    void heard(QString host);
};

struct Node
{
    Node(const QString &address, quint16 port)
        : address(address), state(QHostAddress(address)), server(port, kLimit),
          client(kBroadcast, port, QHostAddress(address)), heard(&relay, &HeardRelay::heard),
          promoted(&state, &AgentState::promotedBrowseMaster)
    {
        QObject::connect(&server, &AgentUDPServer::receivedNotification, &relay, &HeardRelay::heard,
                         Qt::QueuedConnection);
        QObject::connect(&server, &AgentUDPServer::receivedNotification, &state,
                         &AgentState::reset);
        QObject::connect(&state, &AgentState::promotedBrowseMaster, &client,
                         &AgentUDPClient::notifyBrowseMaster);
        server.moveToThread(&thread);
        thread.start();
    }
    ~Node()
    {
        QMetaObject::invokeMethod(&server, "stop", Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    RemoteAgentError invoke()
    {
        RemoteAgentError result = 0;
        QMetaObject::invokeMethod(&server, "invoke", Qt::BlockingQueuedConnection,
                                  Q_RETURN_ARG(RemoteAgentError, result));
        return result;
    }
    QStringList hosts() const
    {
        QStringList list;
        for (const QList<QVariant> &call : heard)
            list << call.at(0).toString();
        return list;
    }

    QString address;
    AgentState state;
    QThread thread;
    AgentUDPServer server;
    AgentUDPClient client;
    HeardRelay relay;
    QSignalSpy heard;
    QSignalSpy promoted;
};

} // namespace

class TestAgentElection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void election_data();
    void election();
    void notices_data();
    void notices();
    void ownAddresses_data();
    void ownAddresses();
    void receiverStartsAndStops();
    void failedBindIsRetried();
    void ignoreTable();
    void registerDelay_data();
    void registerDelay();

private:
    // Sends one datagram from address to the broadcast address.
    void send(const QByteArray &datagram, const QString &from, quint16 port);

    QTemporaryDir m_root{"/tmp/vyxXXXXXX"};
};

void TestAgentElection::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("VYX_ROOT", m_root.path().toLocal8Bit());
    qRegisterMetaType<RemoteAgentError>("RemoteAgentError");
}

void TestAgentElection::send(const QByteArray &datagram, const QString &from, quint16 port)
{
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(from), 0));
    QCOMPARE(socket.writeDatagram(datagram, kBroadcast, port), qint64(datagram.size()));
}

// Steps: "tick X" (one notification tick of agent X; a browse master's
// notice is awaited at every agent that does not ignore X), "fail X at Y"
// (Y counts one failed registration with X), "ok X at Y" (a successful one),
// "silent X", "normal X".
void TestAgentElection::election_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("countA");
    QTest::addColumn<int>("countB");
    QTest::addColumn<QStringList>("heardByB");

    const QString a = "127.0.0.2";
    QTest::newRow("a tick from 0 counts 1") << QStringList{"tick A"} << 1 << 0 << QStringList{};
    QTest::newRow("second tick: browse master, broadcasts, own notice changes nothing")
        << QStringList{"tick A", "tick A"} << 2 << 0 << QStringList{a};
    QTest::newRow("a browse master broadcasts at every further tick")
        << QStringList{"tick A", "tick A", "tick A"} << 3 << 0 << QStringList{a, a};
    QTest::newRow("the other's count stays at most 1")
        << QStringList{"tick A", "tick A", "tick B", "tick A", "tick B"} << 3 << 1
        << QStringList{a, a};
    QTest::newRow("a foreign notice makes a browse master step down")
        << QStringList{"tick B", "tick B", "tick A", "tick A"} << 2 << 0
        << QStringList{"127.0.0.3", a};
    QTest::newRow("a notice from an ignored address is dropped")
        << QStringList{"fail A at B", "fail A at B", "fail A at B", "tick B", "tick A", "tick A"}
        << 2 << 1 << QStringList{};
    QTest::newRow("below the limit a notice still counts")
        << QStringList{"fail A at B", "fail A at B", "tick B", "tick A", "tick A"} << 2 << 0
        << QStringList{a};
    QTest::newRow("a success sets the failures back")
        << QStringList{"fail A at B", "fail A at B", "ok A at B", "fail A at B",
                       "tick B",      "tick A",      "tick A"}
        << 2 << 0 << QStringList{a};
    QTest::newRow("silent: count 0, ticks not counted, no broadcast")
        << QStringList{"tick A", "silent A", "tick A", "tick A", "tick A"} << 0 << 0
        << QStringList{};
    QTest::newRow("silent cleared: the race starts again")
        << QStringList{"silent A", "tick A", "normal A", "tick A"} << 1 << 0 << QStringList{};
}

void TestAgentElection::election()
{
    QFETCH(QStringList, steps);
    QFETCH(int, countA);
    QFETCH(int, countB);
    QFETCH(QStringList, heardByB);

    const quint16 port = ReservedPort::take();
    std::map<QString, std::unique_ptr<Node>> nodes;
    nodes["A"] = std::make_unique<Node>("127.0.0.2", port);
    nodes["B"] = std::make_unique<Node>("127.0.0.3", port);
    for (auto &node : nodes)
        QCOMPARE(node.second->invoke(), REMOTE_AGENT_OK);

    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        Node &node = *nodes.at(words.at(1));
        if (words.at(0) == "tick") {
            const int promoted = node.promoted.count();
            std::map<QString, int> heard;
            for (auto &other : nodes)
                heard[other.first] = other.second->heard.count();
            node.state.update();
            if (node.promoted.count() == promoted)
                continue;
            // The notice reaches every agent that does not ignore the sender.
            for (auto &other : nodes) {
                Node &listener = *other.second;
                if (listener.server.ignoreCount(node.address) >= kLimit) {
                    QVERIFY(!listener.heard.wait(kNotHeardMs));
                    continue;
                }
                QTRY_COMPARE_WITH_TIMEOUT(listener.heard.count(), heard[other.first] + 1, kHeardMs);
            }
            // The resets are queued to this thread by the emission the spies
            // counted, and the spy counts before the reset is posted: let each
            // server thread finish its emission before delivering them.
            for (auto &other : nodes)
                QMetaObject::invokeMethod(
                    &other.second->server, [] {}, Qt::BlockingQueuedConnection);
            QCoreApplication::processEvents();
        } else if (words.at(0) == "fail" || words.at(0) == "ok") {
            Node &at = *nodes.at(words.at(3));
            if (words.at(0) == "fail")
                at.server.registerIgnore(node.address);
            else
                at.server.unregisterIgnore(node.address);
        } else {
            node.state.setSilent(words.at(0) == "silent");
        }
    }
    QCOMPARE(nodes.at("A")->state.count(), qint64(countA));
    QCOMPARE(nodes.at("B")->state.count(), qint64(countB));
    QCOMPARE(nodes.at("A")->state.isBrowseMaster(), countA > 1);
    QCOMPARE(nodes.at("B")->state.isBrowseMaster(), countB > 1);
    QCOMPARE(nodes.at("B")->hosts(), heardByB);
}

void TestAgentElection::notices_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("the notice") << QByteArray("(NotifyBrowseMaster)") << true;
    QTest::newRow("a zero byte ends the text")
        << QByteArray("(NotifyBrowseMaster)\0junk", 25) << true;
    QTest::newRow("a further character") << QByteArray("(NotifyBrowseMaster)x") << false;
    QTest::newRow("small letters") << QByteArray("(notifybrowsemaster)") << false;
    QTest::newRow("something before it") << QByteArray(" (NotifyBrowseMaster)") << false;
    QTest::newRow("cut short") << QByteArray("(NotifyBrowseMaster") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("larger than the buffer") << QByteArray(5000, 'x') << false;
}

void TestAgentElection::notices()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, accepted);

    const quint16 port = ReservedPort::take();
    Node node("127.0.0.2", port);
    QCOMPARE(node.invoke(), REMOTE_AGENT_OK);
    send(datagram, "127.0.0.5", port);
    // A valid notice after it shows that the first one has been handled.
    send("(NotifyBrowseMaster)", "127.0.0.6", port);
    QTRY_VERIFY_WITH_TIMEOUT(node.hosts().contains("127.0.0.6"), kHeardMs);
    QCOMPARE(node.hosts(),
             accepted ? QStringList({"127.0.0.5", "127.0.0.6"}) : QStringList{"127.0.0.6"});
}

void TestAgentElection::ownAddresses_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("mine");

    QTest::newRow("no own address: an interface's address") << QString() << "127.0.0.1" << true;
    QTest::newRow("no own address: another host") << QString() << "192.0.2.250" << false;
    QTest::newRow("own address") << "127.0.0.3"
                                 << "127.0.0.3" << true;
    QTest::newRow("own address: another agent on this host") << "127.0.0.3"
                                                             << "127.0.0.1" << false;
}

// A notice of its own leaves the count; any other starts it again.
void TestAgentElection::ownAddresses()
{
    QFETCH(QString, own);
    QFETCH(QString, sender);
    QFETCH(bool, mine);

    AgentState state(own.isEmpty() ? QHostAddress() : QHostAddress(own));
    state.update();
    state.update();
    state.reset(sender);
    QCOMPARE(state.count(), mine ? qint64(2) : qint64(0));
    QCOMPARE(state.isBrowseMaster(), mine);
}

void TestAgentElection::receiverStartsAndStops()
{
    const quint16 port = ReservedPort::take();
    Node node("127.0.0.2", port);
    QCOMPARE(node.invoke(), REMOTE_AGENT_OK);
    QCOMPARE(node.invoke(), REMOTE_AGENT_RECEIVER_STARTED);
    QMetaObject::invokeMethod(&node.server, "stop", Qt::BlockingQueuedConnection);
    send("(NotifyBrowseMaster)", "127.0.0.5", port);
    QVERIFY(!node.heard.wait(kNotHeardMs));
    QCOMPARE(node.invoke(), REMOTE_AGENT_OK);
    send("(NotifyBrowseMaster)", "127.0.0.5", port);
    QTRY_COMPARE_WITH_TIMEOUT(node.hosts(), QStringList{"127.0.0.5"}, kHeardMs);
}

// A port held by a socket that shares it with nobody cannot be bound; once
// it is free, the next start listens.
void TestAgentElection::failedBindIsRetried()
{
    const quint16 port = ReservedPort::take();
    auto blocker = std::make_unique<QUdpSocket>();
    QVERIFY(blocker->bind(QHostAddress::Any, port, QUdpSocket::DontShareAddress));
    Node node("127.0.0.2", port);
    QCOMPARE(node.invoke(), REMOTE_AGENT_BIND_FAILED);
    QVERIFY(!node.server.isListening()); // so the next tick asks it to try again
    blocker.reset();
    QCOMPARE(node.invoke(), REMOTE_AGENT_OK);
    QVERIFY(node.server.isListening()); // ... and from then on leaves it alone
    send("(NotifyBrowseMaster)", "127.0.0.5", port);
    QTRY_COMPARE_WITH_TIMEOUT(node.hosts(), QStringList{"127.0.0.5"}, kHeardMs);
    QMetaObject::invokeMethod(&node.server, "stop", Qt::BlockingQueuedConnection);
    QVERIFY(!node.server.isListening());
}

// Failures are counted from the main thread while the receiver's thread
// reads the counts for every notice.
void TestAgentElection::ignoreTable()
{
    const quint16 port = ReservedPort::take();
    Node node("127.0.0.2", port);
    QCOMPARE(node.invoke(), REMOTE_AGENT_OK);

    node.server.registerIgnore(QString());
    QCOMPARE(node.server.ignoreCount(QString()), 0);

    for (int i = 0; i < 200; ++i) {
        node.server.registerIgnore("127.0.0.7");
        if (i % 20 == 0)
            send("(NotifyBrowseMaster)", "127.0.0.7", port);
        node.server.unregisterIgnore("127.0.0.7");
    }
    QCOMPARE(node.server.ignoreCount("127.0.0.7"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(node.heard.count(), 10, kHeardMs);

    for (int i = 0; i < kLimit; ++i)
        node.server.registerIgnore("127.0.0.7");
    QCOMPARE(node.server.ignoreCount("127.0.0.7"), kLimit);
    send("(NotifyBrowseMaster)", "127.0.0.7", port);
    send("(NotifyBrowseMaster)", "127.0.0.8", port);
    QTRY_VERIFY_WITH_TIMEOUT(node.hosts().contains("127.0.0.8"), kHeardMs);
    QCOMPARE(node.hosts().count("127.0.0.7"), 10);
}

void TestAgentElection::registerDelay_data()
{
    QTest::addColumn<QString>("hardwareAddress");
    QTest::addColumn<quint32>("maxDelay");
    QTest::addColumn<QList<quint32>>("delays");

    QTest::newRow("no hardware address")
        << QString() << 4096u << QList<quint32>{0, 500, 1000, 1500};
    QTest::newRow("a hardware address")
        << "00:11:22:33:44:55" << 4096u << QList<quint32>{3845, 249, 749, 1249};
    QTest::newRow("another one") << "AA:BB:CC:DD:EE:FF" << 4096u
                                 << QList<quint32>{929, 1429, 1929, 2429};
    QTest::newRow("wraps at the largest delay")
        << "00:11:22:33:44:55" << 1000u << QList<quint32>{981, 481, 981, 481};
    QTest::newRow("a largest delay of 0 counts as 1")
        << "00:11" << 0u << QList<quint32>{0, 0, 0, 0};
}

void TestAgentElection::registerDelay()
{
    QFETCH(QString, hardwareAddress);
    QFETCH(quint32, maxDelay);
    QFETCH(QList<quint32>, delays);

    RegisterDelayGenerator generator(hardwareAddress, maxDelay);
    QList<quint32> got{RegisterDelayGenerator::startingDelay(hardwareAddress, maxDelay)};
    while (got.size() < delays.size())
        got << generator.generate();
    QCOMPARE(got, delays);
}

QTEST_GUILESS_MAIN(TestAgentElection)
#include "tst_agentelection.moc"
