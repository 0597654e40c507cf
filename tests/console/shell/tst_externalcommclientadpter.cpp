/*
 * Drives the client adapter against a scripted agent to pin down its result codes and its
 * behaviour while it waits for a reply. The wait keeps the event loop running, so single-shot
 * timers started before a request fire inside it and call an adapter again. The agent's counts of
 * connections and frames then show what reached the other end. Replies are queued on the agent
 * before the request that consumes them, and a request needs a successful connect first.
 */
#include "ClientResultCodes.h"
#include "ExternalCommClientAdpter.h"
#include "FakeAgent.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
const QString SEARCH_SERVER = QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");
// Far longer than the scripted reply delays, so a request's wait ends with its reply and not by
// running out.
const int TIMEOUT = 600000;
} // namespace

class tst_ExternalCommClientAdpter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondRequestDuringAWaitIsRefused();
    void disconnectDuringAWaitLeavesTheLinkOpen();
    void adaptersAreIndependent();
    void failedConnectRetriesItsFirstTarget();
    void withoutConnection();
    void targets_data();
    void targets();
    void replyListIsReplacedOnFailure();

private:
    QTemporaryDir root{QStringLiteral("/tmp/va-XXXXXX")};
};

void tst_ExternalCommClientAdpter::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
}

void tst_ExternalCommClientAdpter::secondRequestDuringAWaitIsRefused()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    // The frame is held back for 1500 ms, which leaves the calls made at 300 ms well inside the
    // wait.
    agent.queue(FakeAgent::Reply{QByteArray(), 1500, FakeAgent::frame(0, {QStringLiteral("one")})});
    agent.queue(FakeAgent::answer(0, {QStringLiteral("two")}));

    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, TIMEOUT), 0);

    // A timer fires inside the first request's reply wait, as the view's
    // refresh would.
    int refusedResult = -1;
    QList<QVariant> refusedReply;
    // Stays -1 if the timer does not fire, which the lower bound below catches.
    qint64 refusedAfter = -1;
    QElapsedTimer elapsed;
    // The lambda works on locals by reference; they are still alive because the request below does
    // not return until its reply arrives, long after 300 ms.
    QTimer::singleShot(300, &adapter, [&] {
        QElapsedTimer call;
        call.start();
        refusedResult = adapter.dataToUIServer(0, {QStringLiteral("second")}, refusedReply);
        refusedAfter = call.elapsed();
        // The connect is refused too, and does not disturb the link.
        QCOMPARE(adapter.connectToServer(QStringLiteral("192.0.2.1"), 50001, SERVER, TIMEOUT),
                 int(RETURN_ERR_COMMU_BUSY));
    });
    elapsed.start();
    QList<QVariant> reply;
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 0);
    // The bound is 100 ms under the scripted delay to leave room for timer tolerance.
    QVERIFY(elapsed.elapsed() >= 1400);
    QCOMPARE(reply, QList<QVariant>{QStringLiteral("one")});

    // A refusal of its own, never read as a successful exchange.
    QCOMPARE(refusedResult, int(RETURN_ERR_COMMU_BUSY));
    QVERIFY(refusedReply.isEmpty());
    // Under 100 ms shows an immediate refusal; a call queued behind the first would take about
    // 1200 ms.
    QVERIFY2(refusedAfter >= 0 && refusedAfter < 100, QByteArray::number(refusedAfter));
    // One frame and its 17 bytes: nothing of the refused request was written to the link.
    QCOMPARE(agent.frames(), 1);
    QCOMPARE(agent.received().size(), 17);

    // Free again afterwards.
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(reply, QList<QVariant>{QStringLiteral("two")});
    QCOMPARE(agent.frames(), 2);
}

void tst_ExternalCommClientAdpter::disconnectDuringAWaitLeavesTheLinkOpen()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    agent.queue(FakeAgent::Reply{QByteArray(), 800, FakeAgent::frame(0, {1})});
    agent.queue(FakeAgent::answer(0, {2}));

    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, TIMEOUT), 0);
    // Falls 200 ms into the 800 ms wait. The reply still arrives, and a single accepted connection
    // after the second exchange shows that the link was not reopened.
    QTimer::singleShot(200, &adapter, [&adapter] { adapter.disconnectFromServer(); });
    QList<QVariant> reply;
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(reply, QList<QVariant>{1});
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(reply, QList<QVariant>{2});
    QCOMPARE(agent.accepted(), 1);

    adapter.disconnectFromServer();
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 3);
    QVERIFY(reply.isEmpty());
    // A second disconnect finds nothing to do.
    QElapsedTimer elapsed;
    elapsed.start();
    adapter.disconnectFromServer();
    QVERIFY(elapsed.elapsed() < 10);
}

void tst_ExternalCommClientAdpter::adaptersAreIndependent()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    FakeAgent search;
    QVERIFY(search.listenLocal(SEARCH_SERVER));
    agent.queue(FakeAgent::Reply{QByteArray(), 800, FakeAgent::frame(0, {1})});
    search.queue(FakeAgent::answer(0, {2}));

    ExternalCommClientAdpter logon;
    ExternalCommClientAdpter searcher;
    QCOMPARE(logon.connectToServer(QString(), 0, SERVER, TIMEOUT), 0);
    QCOMPARE(searcher.connectToServer(QString(), 0, SEARCH_SERVER, TIMEOUT), 0);
    QList<QVariant> searchReply;
    int searchResult = -1;
    // The searcher's whole exchange runs nested inside the logon adapter's wait, from 200 ms on. A
    // busy mark shared between adapters would refuse it.
    QTimer::singleShot(200, &searcher,
                       [&] { searchResult = searcher.dataToUIServer(0, {}, searchReply); });
    QList<QVariant> reply;
    QCOMPARE(logon.dataToUIServer(0, {}, reply), 0);
    QCOMPARE(searchResult, 0);
    QCOMPARE(searchReply, QList<QVariant>{2});
    QCOMPARE(search.frames(), 1);
}

void tst_ExternalCommClientAdpter::failedConnectRetriesItsFirstTarget()
{
    FakeAgent search;
    QVERIFY(search.listenLocal(SEARCH_SERVER));
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, TIMEOUT), 1);
    // The adapter still tries SERVER, where nobody listens, although SEARCH_SERVER is named and
    // available; the agent there sees no connection. The disconnect below is what lets it take the
    // new target.
    QCOMPARE(adapter.connectToServer(QString(), 0, SEARCH_SERVER, TIMEOUT), 1);
    QCOMPARE(search.accepted(), 0);
    adapter.disconnectFromServer();
    QCOMPARE(adapter.connectToServer(QString(), 0, SEARCH_SERVER, TIMEOUT), 0);
    // The connect can return before the agent has noted it, so the count is polled.
    QTRY_COMPARE_WITH_TIMEOUT(search.accepted(), 1, 5000);
}

void tst_ExternalCommClientAdpter::withoutConnection()
{
    ExternalCommClientAdpter adapter;
    // Starts non-empty to show that a failed request clears the caller's list.
    QList<QVariant> reply{QStringLiteral("kept?")};
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 3);
    QVERIFY(reply.isEmpty());
    adapter.disconnectFromServer();
}

void tst_ExternalCommClientAdpter::targets_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("accepted");
    QTest::newRow("empty host, server name") << QString() << SERVER << 0 << 1;
    QTest::newRow("empty host, no server name") << QString() << QString() << 4 << 0;
    QTest::newRow("loopback address") << "127.0.0.1" << SERVER << 0 << 1;
    QTest::newRow("IPv6 loopback") << "::1" << SERVER << 0 << 1;
    // A name is looked up; it never falls back to the local link.
    QTest::newRow("localhost by name") << "localhost" << SERVER << 0 << 1;
    // Two dots enclose an empty label, which no host name may have, so the lookup does not hang on
    // the network's name server.
    QTest::newRow("name that cannot resolve") << "abc..def" << SERVER << 4 << 0;
    // Another address takes TLS; nothing listens on its port here.
    QTest::newRow("address of another host") << "127.0.0.2" << SERVER << 1 << 0;
}

void tst_ExternalCommClientAdpter::targets()
{
    QFETCH(QString, host);
    QFETCH(QString, serverName);
    QFETCH(int, result);
    QFETCH(int, accepted);
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(host, 1, serverName, 2000), result);
    if (accepted)
        QTRY_COMPARE_WITH_TIMEOUT(agent.accepted(), accepted, 5000);
    else
        QCOMPARE(agent.accepted(), 0);
}

void tst_ExternalCommClientAdpter::replyListIsReplacedOnFailure()
{
    FakeAgent agent;
    QVERIFY(agent.listenLocal(SERVER));
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, 500), 0);
    QList<QVariant> reply{QStringLiteral("stale")};
    // No reply is queued, so the wait runs out after the 500 given at connect.
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 2);
    QVERIFY(reply.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ExternalCommClientAdpter)
#include "tst_externalcommclientadpter.moc"
