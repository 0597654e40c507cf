/*
 * Checks the client side of the length-prefixed request protocol against a FakeAgent that listens
 * on a local socket name and plays back queued bytes. The cases climb from LocalClient through
 * ClientControl, which picks the transport by address, to ExternalCommunicationClient, which keeps
 * the last reply for its getters. They pin the numeric results callers depend on: 0 for success, 1
 * for no connection, 2 for a wait that ended without a reply, 4 for a missing server name, 5 for
 * an unreadable reply and 6 for a second connect. Ids preset to -7 show when a failure left the
 * caller's value alone.
 */
#include "ClientControl.h"
#include "ExternalCommunicationClient.h"
#include "FakeAgent.h"
#include "LocalClient.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
const QString OTHER_SERVER = QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");

// Builds the 8-byte big-endian length that starts a frame, without a body, so a row can announce a
// size that its body does not match.
QByteArray lengthOnly(qint64 length)
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out << length;
    return head;
}

} // namespace

class tst_AgentClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyRequestIsSeventeenBytes();
    void replies_data();
    void replies();
    void lateReplyIsNotTakenForTheNext();
    void abortEndsAnUnlimitedWait();
    void connectAndSendStates();
    void addressSelectsTransport_data();
    void addressSelectsTransport();
    void facadeBeforeConnect();
    void facadeKeepsItsFirstTarget();
    void failedExchangeLeavesNoStaleReply();

private:
    QTemporaryDir root{QStringLiteral("/tmp/vc-XXXXXX")};
};

void tst_AgentClient::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
}

void tst_AgentClient::emptyRequestIsSeventeenBytes()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    agent.queue(FakeAgent::answer(0));

    LocalClient client;
    QCOMPARE(int(client.connectToServer(LOCAL_SERVER_NAME + SERVER)), 0);
    QVariant id;
    // Preset so that the check below proves an empty reply clears the caller's list.
    QVariantList list{QStringLiteral("stale")};
    QCOMPARE(int(client.senderMessageForWait(0, {}, &id, &list, 5000)), 0);
    // Eight length bytes holding 9, then the id as a QVariant: four bytes of type (2, int), one
    // null flag and four bytes of value, 9 in all. An empty list adds nothing, hence 17 bytes.
    QCOMPARE(agent.received(), QByteArray::fromHex("0000000000000009000000020000000000"));
    QCOMPARE(id, QVariant(0));
    QVERIFY(list.isEmpty());
}

void tst_AgentClient::replies_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("replyId");

    const QByteArray withItem = FakeAgent::frame(0, {QStringLiteral("item")});
    const int none = -7; // the caller's value, left alone
    QTest::newRow("whole reply") << withItem << 0 << QByteArray() << 600000 << 0 << 0;
    // Ten bytes are the whole length plus two bytes of the body. The rest comes after 2 s, inside
    // the 3 s slice allowed for the body.
    QTest::newRow("body 2 s after the length")
        << withItem.left(10) << 2000 << withItem.mid(10) << 600000 << 0 << 0;
    // Splits inside the length field, so the client must gather all eight bytes before it reads
    // the number.
    QTest::newRow("length in two pieces 2 s apart")
        << withItem.left(5) << 2000 << withItem.mid(5) << 600000 << 0 << 0;
    QTest::newRow("length 0") << lengthOnly(0) << 0 << QByteArray() << 600000 << 5 << none;
    QTest::newRow("text id 12") << FakeAgent::frame(QStringLiteral("12")) << 0 << QByteArray()
                                << 600000 << 0 << 12;
    // A text id is accepted if it converts to a number, as "12" above. This one does not, so the
    // reply counts as unreadable.
    QTest::newRow("text id that is no number")
        << FakeAgent::frame(QStringLiteral("abc")) << 0 << QByteArray() << 600000 << 5 << none;
    QTest::newRow("response kind")
        << FakeAgent::frame(0x00010000) << 0 << QByteArray() << 600000 << 0 << 0x00010000;
    // Parses as a number, yet ends the exchange as a lost connection (1) and is not passed on as
    // an id.
    QTest::newRow("local server's exit response")
        << FakeAgent::frame(QStringLiteral("-1")) << 0 << QByteArray() << 600000 << 1 << none;
    QTest::newRow("stop kind") << FakeAgent::frame(0x000D0000) << 0 << QByteArray() << 600000 << 1
                               << none;
    // One byte above the limit, 16777217. The length alone is refused, as no body follows it.
    QTest::newRow("length over 16 MiB")
        << lengthOnly(16 * 1024 * 1024 + 1) << 0 << QByteArray() << 600000 << 5 << none;
    QTest::newRow("negative length") << lengthOnly(-2) << 0 << QByteArray() << 600000 << 5 << none;
    // Three bytes are too few even for the four-byte type that starts a QVariant.
    QTest::newRow("corrupt body") << lengthOnly(3) + "abc" << 0 << QByteArray() << 600000 << 5
                                  << none;
    // Keeps the length and the id, 17 bytes, and raises the length's last byte from 9 to 13 to
    // cover the four count bytes added. The count then claims 2147483647 items although the frame
    // ends there.
    QTest::newRow("list count beyond the frame")
        << FakeAgent::frame(0).left(17).replace(7, 1, QByteArray(1, char(13))) +
               QByteArray::fromHex("7fffffff")
        << 0 << QByteArray() << 600000 << 5 << none;
    // The short timeout of 500 ms is what ends this row.
    QTest::newRow("no reply") << QByteArray() << 0 << QByteArray() << 500 << 2 << none;
    // A slice of 3 s that brings nothing ends the wait for the body.
    QTest::newRow("body stops arriving")
        << withItem.left(12) << 0 << QByteArray() << 600000 << 2 << none;
}

void tst_AgentClient::replies()
{
    QFETCH(QByteArray, first);
    QFETCH(int, delayMs);
    QFETCH(QByteArray, second);
    QFETCH(int, timeout);
    QFETCH(int, result);
    QFETCH(int, replyId);

    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    agent.queue(FakeAgent::Reply{first, delayMs, second});

    ClientControl control(QHostAddress(QHostAddress::LocalHost), -1, timeout, SERVER);
    QCOMPARE(control.connectToServer(), 0);
    // The same value as none in the data table, so failing rows can show that it was not
    // overwritten.
    int id = -7;
    QVariantList list;
    QCOMPARE(control.sendRequest(0, {}, &id, &list), result);
    QCOMPARE(id, replyId);
    // Applies to the two split rows that succeed, and proves that both pieces were joined into one
    // intact body.
    if (result == 0 && !second.isEmpty())
        QCOMPARE(list, QVariantList{QStringLiteral("item")});
    QCOMPARE(agent.frames(), 1);
}

void tst_AgentClient::lateReplyIsNotTakenForTheNext()
{
    // The first request's reply comes after its wait has ended; the
    // connection is dropped, so the second request cannot read it.
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    // Nothing at first, then a reply with id 7 after 1200 ms, well past the client's 500 ms
    // timeout.
    agent.queue(FakeAgent::Reply{QByteArray(), 1200, FakeAgent::frame(7)});
    agent.queue(FakeAgent::answer(0));

    ClientControl control(QHostAddress(QHostAddress::LocalHost), -1, 500, SERVER);
    QCOMPARE(control.connectToServer(), 0);
    int id = -7;
    QVariantList list;
    QCOMPARE(control.sendRequest(0, {}, &id, &list), 2);
    // By the end of this wait about 2 s have passed, so the late reply has had time to arrive.
    QTest::qWait(1500);
    QCOMPARE(control.sendRequest(0, {}, &id, &list), 1);
    QCOMPARE(id, -7);
    // The second request failed before anything was sent: the agent still counts one frame.
    QCOMPARE(agent.frames(), 1);
}

void tst_AgentClient::abortEndsAnUnlimitedWait()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    LocalClient client;
    QCOMPARE(int(client.connectToServer(LOCAL_SERVER_NAME + SERVER)), 0);

    // The length wait runs the event loop, so the timer fires inside it.
    QTimer::singleShot(300, &client, [&client] { client.disconnectFromServer(); });
    QElapsedTimer elapsed;
    elapsed.start();
    QVariant id;
    // A timeout of 0 waits without limit, so the disconnect is the one thing that ends it. The
    // result is 2, as for a timeout, and a null list pointer is accepted.
    QCOMPARE(int(client.senderMessageForWait(0, {}, &id, nullptr, 0)), 2);
    QVERIFY2(elapsed.elapsed() < 3000, QByteArray::number(elapsed.elapsed()));
    QVERIFY(!id.isValid());
}

void tst_AgentClient::connectAndSendStates()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    int id = -7;
    QVariantList list;

    ClientControl connected(QHostAddress(QHostAddress::LocalHost), -1, 5000, SERVER);
    QCOMPARE(connected.sendRequest(0, {}, &id, &list), 1); // never connected
    QCOMPARE(connected.connectToServer(), 0);
    // Must be set up before the call that logs the warning. A message that never arrives fails the
    // test.
    QTest::ignoreMessage(QtWarningMsg,
                         "RETURN_CODE_LOCAL_COMMUNICATION LocalClient::connectToServer(QString): "
                         "m_socket state is not Unconnected. Return Error "
                         "RETURN_ERR_LOCAL_COMMU_ALREADY_CONNECTED");
    QCOMPARE(connected.connectToServer(), 6);
    connected.disconnectFromServer();
    QCOMPARE(connected.sendRequest(0, {}, &id, &list), 1);
    // A new transport after the disconnect.
    agent.queue(FakeAgent::answer(3));
    QCOMPARE(connected.connectToServer(), 0);
    QCOMPARE(connected.sendRequest(0, {}, &id, &list), 0);
    QCOMPARE(id, 3);

    ClientControl unnamed(QHostAddress(QHostAddress::LocalHost), -1, 5000, QString());
    // The missing name is reported by both calls, ahead of the missing connection.
    QCOMPARE(unnamed.connectToServer(), 4);
    QCOMPARE(unnamed.sendRequest(0, {}, &id, &list), 4);

    ClientControl absent(QHostAddress(QHostAddress::LocalHost), -1, 5000, OTHER_SERVER);
    // A name that nobody listens on gives 1, the same as never having connected.
    QCOMPARE(absent.connectToServer(), 1);
    QCOMPARE(absent.sendRequest(0, {}, &id, &list), 1);
}

void tst_AgentClient::addressSelectsTransport_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("local");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("null") << QString() << true;
    // Also a loopback address, but not treated as local: it takes the TLS branch like a remote
    // host.
    QTest::newRow("127.0.0.2") << "127.0.0.2" << false;
    QTest::newRow("other host") << "192.0.2.10" << false;
    QTest::newRow("IPv6 host") << "2001:db8::1" << false;
}

void tst_AgentClient::addressSelectsTransport()
{
    QFETCH(QString, address);
    QFETCH(bool, local);
    const QHostAddress host(address);
    QCOMPARE(ClientControl::isLocalHost(host), local);

    // Without a connect, the local branch has no transport (1) and the TLS
    // branch no socket (3); neither touches the network.
    ClientControl control(host, 50001, 5000, SERVER);
    int id = -7;
    QVariantList list;
    QCOMPARE(control.sendRequest(0, {}, &id, &list), local ? 1 : 3);
}

void tst_AgentClient::facadeBeforeConnect()
{
    ExternalCommunicationClient client;
    QCOMPARE(client.sendRequest(0, {}), 1);
    QCOMPARE(client.getResponseCommand(), 0);
    QVERIFY(client.getResponseList().isEmpty());
    // 127.0.0.1, no server name.
    QCOMPARE(client.connectToServer(), 4);
}

void tst_AgentClient::facadeKeepsItsFirstTarget()
{
    FakeAgent first;
    QVERIFY(first.listenLocal(SERVER));
    FakeAgent second;
    QVERIFY(second.listenLocal(OTHER_SERVER));
    first.queue(FakeAgent::answer(QStringLiteral("21"), {QStringLiteral("a")}));

    ExternalCommunicationClient client;
    // A null address counts as local, so the server name set next decides where the client
    // connects.
    client.setConnectTarget(QHostAddress(), 0);
    client.setConnectTarget(SERVER);
    client.setTimeout(5000);
    QCOMPARE(client.connectToServer(), 0);

    // Changing the target does not move an open connection; the request below still reaches the
    // first agent.
    client.setConnectTarget(OTHER_SERVER);
    QCOMPARE(client.sendRequest(0, {}), 0);
    // The text id "21" comes out as a number.
    QCOMPARE(client.getResponseCommand(), 21);
    QCOMPARE(client.getResponseList(), QVariantList{QStringLiteral("a")});
    QCOMPARE(first.frames(), 1);
    QCOMPARE(second.frames(), 0);
    QCOMPARE(second.accepted(), 0);
}

void tst_AgentClient::failedExchangeLeavesNoStaleReply()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    agent.queue(FakeAgent::answer(5, {QStringLiteral("old")}));

    ExternalCommunicationClient client;
    client.setConnectTarget(SERVER);
    client.setTimeout(500);
    QCOMPARE(client.connectToServer(), 0);
    QCOMPARE(client.sendRequest(0, {}), 0);
    QCOMPARE(client.getResponseList(), QVariantList{QStringLiteral("old")});
    // Nothing is queued for this request, so it ends after 500 ms.
    QCOMPARE(client.sendRequest(0, {}), 2);
    QVERIFY(client.getResponseList().isEmpty());
    // A failed exchange clears the list but leaves the earlier command, so callers must go by the
    // result of sendRequest() and not by this value.
    QCOMPARE(client.getResponseCommand(), 5);
}

QTEST_GUILESS_MAIN(tst_AgentClient)
#include "tst_agentclient.moc"
