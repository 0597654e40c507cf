/*
 * Runs the protocol between agents over real TLS connections on the loopback address: client
 * against server, hand-written requests against the server, and the client against a fake server.
 * initTestCase creates the certificates, picks the port and writes the settings once; init and
 * cleanup give each test a fresh store and a server that listens only after invoke. Client calls
 * block, so they run in a second thread while the main thread keeps its event loop going to accept
 * connections. The recording bus components show when an answer was given without asking the bus.
 */
#include "AgentRecordConverter.h"
#include "AgentRecordSet.h"
#include "AgentTCPClient.h"
#include "AgentTCPServer.h"
#include "AgentTlsSetup.h"
#include "CommonDirUtils.h"
#include "Communication.h"
#include "RemoteAgentParams.h"
#include "RemoteAgentTlsFixture.h"
#include "ReservedPort.h"
#include "SelfAgentRecordBuilder.h"

#include "../core/BusTestComponents.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>

namespace {

// Shared by the real server, the fake one and the raw client. Only one of the servers can listen
// on it at a time, so a test with a FakeAgentServer must not invoke m_server.
quint16 g_port = 0;

// Runs f in another thread while this one keeps serving its event loop
// (the listener accepts on it), bounded at 20 s.
template <typename F> auto offThread(F f) -> decltype(f())
{
    // The explicit policy matters: a deferred call would never become ready in the loop below and
    // would run in this thread in the end.
    auto future = std::async(std::launch::async, f);
    QElapsedTimer clock;
    clock.start();
    // A zero wait only polls. The 10 ms limit on event processing brings the loop back to look at
    // the future again.
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Passes on the result of f, or rethrows what f threw.
    return future.get();
}

// Keeps a failed handshake apart from a connection that was encrypted but got no answer.
struct RawOutcome
{
    bool encrypted = false;
    QByteArray reply;
};

// One connection with the given TLS side: send request (unless null), read
// until the server closes or waitMs pass.
RawOutcome rawRequest(const QSslConfiguration &configuration, const QByteArray &request,
                      int waitMs = 3000)
{
    RawOutcome outcome;
    // Created in the calling thread and used only through blocking wait functions, so that thread
    // needs no event loop.
    QSslSocket socket;
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted("127.0.0.1", g_port);
    outcome.encrypted = socket.waitForEncrypted(3000);
    if (!outcome.encrypted)
        return outcome;
    // Null and empty differ here: a null request leaves the connection open and silent, which the
    // tests use to hold a slot on the server.
    if (!request.isNull()) {
        socket.write(request);
        socket.flush();
    }
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < waitMs) {
        // The clock may run past waitMs after the loop condition was checked. With waitMs 3000 and
        // 3001 ms elapsed the difference is -1, which Qt takes as waiting without limit, so at
        // least 1 is passed.
        if (socket.waitForReadyRead(int(qMax<qint64>(1, waitMs - clock.elapsed()))))
            outcome.reply += socket.readAll();
    }
    // Picks up bytes that came in together with the close, after which the loop is not entered
    // again.
    outcome.reply += socket.readAll();
    return outcome;
}

// The quotes in the model name make each request and reply built from this record carry nested
// escapes.
AgentRecord agent(const QString &name, const QString &host)
{
    AgentRecord record;
    record.setAgentName(name);
    record.setServerHost(host);
    record.setServerPort("50001");
    AgentUPSRecord ups;
    ups.setModelName("BX50 \"rack\"");
    ups.setUPSState(UPS_STATE_BACKUP);
    ups.setBatteryState(BATTERY_STATE_DISCHARGING);
    ups.setCommunicationPort("/dev/ttyUSB0");
    record.appendUPSRecord(ups);
    return record;
}

// A TLS peer standing in for another agent's server: it completes the
// handshake with the given identity and answers every request with reply
// (never, when reply is null).
class FakeAgentServer : public QTcpServer
{
public:
    FakeAgentServer(const QSslConfiguration &configuration, QByteArray reply)
        : m_configuration(configuration), m_reply(std::move(reply))
    {
    }
    // Counts TCP connections before any handshake, so even a client that gives up on the
    // certificate is seen.
    int accepted = 0;

protected:
    // Takes the descriptor over itself instead of queueing a plain socket. The new socket is a
    // child of the server and is deleted with it.
    void incomingConnection(qintptr descriptor) override
    {
        ++accepted;
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Must be set before the encryption starts, as the handshake uses it.
        socket->setSslConfiguration(m_configuration);
        // Answers as soon as any part of a request arrives, without looking at it. The socket is
        // also the context object, so the handler ends with it.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            // A null reply leaves the client waiting for its time-out. An empty one that is not
            // null writes nothing but still closes the connection.
            if (m_reply.isNull())
                return;
            socket->write(m_reply);
            // Closes only after the reply has been written out.
            socket->disconnectFromHost();
        });
        // Returns at once; the handshake goes on in the event loop of the main thread, which must
        // therefore keep running during the client's call.
        socket->startServerEncryption();
    }

private:
    QSslConfiguration m_configuration;
    QByteArray m_reply;
};

} // namespace

class TestAgentRequestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registersFetchesAndSearches();
    void rawRequests_data();
    void rawRequests();
    void emptyListAndLongList();
    void refusesPeersWithoutAnAuthoritySignedCertificate_data();
    void refusesPeersWithoutAnAuthoritySignedCertificate();
    void clientResults_data();
    void clientResults();
    void disabledClientDoesNothing();
    void invokeAndStop();
    void keyOpenToOthersIsRefused();
    void capsConnections();
    void destroyWhileServing();

private:
    SelfAgentRecordBuilder *builder() { return m_builder.get(); }

    QTemporaryDir m_root;
    RemoteAgentTlsFixture m_pki;
    Communication m_bus;
    std::unique_ptr<RecordingComponent> m_uiServer;
    std::unique_ptr<RecordingComponent> m_ups;
    // Made once for all tests, so a record built in one test is still its copy in the next.
    std::unique_ptr<SelfAgentRecordBuilder> m_builder;
    std::unique_ptr<AgentRecordSet> m_store;
    // Declared after the store and the builder whose addresses it gets, so it is destroyed before
    // them.
    std::unique_ptr<AgentTCPServer> m_server;
};

void TestAgentRequestProtocol::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Comes before the first use of CommonDirUtils and RemoteAgentParams, which are single
    // instances for the whole process.
    qputenv("VYX_ROOT", m_root.path().toUtf8());
    QVERIFY(QDir().mkpath(m_root.filePath("pki")));
    QVERIFY(m_pki.create(m_root.filePath("pki")));
    g_port = ReservedPort::take();
    QVERIFY(g_port != 0);
    CommonDirUtils *dirs = CommonDirUtils::instance();
    QFile ini(QString::fromStdString(dirs->concatPath(dirs->getIniDir(), "RemoteAgent.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Some tests depend on these times: an idle client must wait longer than the server's 3000 ms
    // for a request, and the silent fake server costs a client the 1000 ms of TIMEOUT_RECEIVE. The
    // three paths go in with one arg call, so a percent sign in a path is not taken for a
    // placeholder.
    ini.write(QStringLiteral("[RemoteAgentSetting]\nTCP_PORT=%1\nTIMEOUT_CONNECT=2000\n"
                             "TIMEOUT_CLIENT_ENCRYPTION=3000\nTIMEOUT_SERVER_ENCRYPTION=3000\n"
                             "TIMEOUT_RECEIVE=1000\nTIMEOUT_TCP_SERVER_RECEIVE=3000\n"
                             "LOG_ENABLED=1\nSSL_CERTIFICATE_FILE=%2\nSSL_PRIVATE_KEY_FILE=%3\n"
                             "SSL_CA_FILE=%4\n")
                  .arg(g_port)
                  .arg(m_pki.path("agent-a.pem"), m_pki.path("agent-a.key"), m_pki.path("ca.pem"))
                  .toUtf8());
    ini.close();
    // Shows that the settings come from the file just written; it has to be closed first so that
    // its content is on disk.
    QCOMPARE(RemoteAgentParams::getInstance().getTCPPort(), g_port);

    m_uiServer = std::make_unique<RecordingComponent>(
        &m_bus, "UIServerController", "RES_GET_HOSTADDRESS_INFO{0}{\"127.0.0.1\",50001}");
    m_ups = std::make_unique<RecordingComponent>(
        &m_bus, "UPSController",
        "RES_GET_UPS_INFO_FOR_REMOTE_AGENT{0}{\"BX50\",0,0,\"/dev/ttyUSB0\",0}");
    // Created on the main thread, which makes that the builder's thread: only calls from here ask
    // the bus, others get the copy.
    m_builder = std::make_unique<SelfAgentRecordBuilder>(&m_bus);
}

void TestAgentRequestProtocol::init()
{
    m_store = std::make_unique<AgentRecordSet>(m_builder.get());
    // Created but not listening; each test calls invoke itself, or leaves the port to a fake
    // server.
    m_server =
        std::make_unique<AgentTCPServer>(m_store.get(), m_builder.get(), nullptr,
                                         AgentTCPServer::MAX_CONNECTIONS, QHostAddress::LocalHost);
}

void TestAgentRequestProtocol::cleanup()
{
    // The server's connection threads use the store, so the server has to be gone first.
    m_server.reset();
    m_store.reset();
}

void TestAgentRequestProtocol::registersFetchesAndSearches()
{
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    AgentTCPClient client(builder());

    const AgentRecord other = agent("other", "10.0.0.7");
    // Capturing by reference is fine, as offThread does not return before the call has ended.
    QCOMPARE(offThread([&] { return client.registerAgent("127.0.0.1", other); }), REMOTE_AGENT_OK);
    QCOMPARE(m_store->getList(), QList<AgentRecord>{other});

    QSignalSpy fetched(&client, &AgentTCPClient::finishedFetchAgentList);
    QList<AgentRecord> list;
    QCOMPARE(offThread([&] { return client.fetchAgentList("127.0.0.1", &list); }), REMOTE_AGENT_OK);
    QCOMPARE(list, QList<AgentRecord>{other});
    QCOMPARE(fetched.count(), 1);
    // The second argument of the signal is the result, 0 after this successful fetch.
    QCOMPARE(fetched.at(0).at(1).toInt(), 0);

    // The own record is built on this (the builder's) thread; the server's
    // connection thread answers from that copy without any bus request.
    const AgentRecord self = builder()->createAgentRecord();
    QCOMPARE(self.getServerHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(self.getUPSRecordList().size(), 1);
    const int busRequests = m_ups->received.size() + m_uiServer->received.size();
    AgentRecord found;
    QCOMPARE(offThread([&] { return client.searchRemoteAgent("127.0.0.1", &found); }),
             REMOTE_AGENT_OK);
    QCOMPARE(found, self);
    QCOMPARE(m_ups->received.size() + m_uiServer->received.size(), busRequests);

    // Registering itself off the main thread sends that same copy.
    QSignalSpy registered(&client, &AgentTCPClient::finishedRegisterSelfAgent);
    QCOMPARE(offThread([&] { return client.registerSelfAgent("127.0.0.1"); }), REMOTE_AGENT_OK);
    QCOMPARE(registered.count(), 1);
    QCOMPARE(m_store->getList().size(), 2);
    QVERIFY(m_store->getList().contains(self));
}

void TestAgentRequestProtocol::rawRequests_data()
{
    // The record text follows the request word directly, without a separator.
    const QByteArray record = AgentRecordConverter().toText(agent("raw", "10.0.0.9"));
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("stored");
    QTest::newRow("register") << "(Register)" + record << QByteArray("(RegisterOK)") << 1;
    QTest::newRow("register after other text")
        << "hello (Register)" + record << QByteArray("(RegisterOK)") << 1;
    // Register is recognised wherever it stands, even behind another request word, and the fetch
    // is then not answered.
    QTest::newRow("register wins over fetch")
        << "(FetchAgentList)(Register)" + record << QByteArray("(RegisterOK)") << 1;
    // A request word without a readable record is answered with an error and stores nothing.
    QTest::newRow("register alone")
        << QByteArray("(Register)") << QByteArray("(RegisterError)") << 0;
    QTest::newRow("register junk")
        << QByteArray("(Register)(\"x\",") << QByteArray("(RegisterError)") << 0;
    QTest::newRow("no request word") << QByteArray("(Hello)") << QByteArray("(ERROR)") << 0;
    // The length is given because the literal contains a zero byte: 2 letters, the zero and 16
    // characters make 19. Without it QByteArray would stop at the zero and the request word behind
    // it would never be sent.
    QTest::newRow("zero byte ends the request")
        << QByteArray("ab\0(FetchAgentList)", 19) << QByteArray("(ERROR)") << 0;
}

void TestAgentRequestProtocol::rawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, stored);
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    const QSslConfiguration probe = m_pki.probeConfiguration("agent-b");
    const RawOutcome outcome = offThread([&] { return rawRequest(probe, request); });
    QVERIFY(outcome.encrypted);
    QCOMPARE(outcome.reply, reply);
    QCOMPARE(m_store->getList().size(), stored);
}

void TestAgentRequestProtocol::emptyListAndLongList()
{
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    AgentTCPClient client(builder());

    // The stale entry shows that a failed fetch empties the caller's list.
    QList<AgentRecord> list{agent("stale", "h")};
    // An empty store is sent as "()", which the converter reports as unreadable, so the client
    // returns an error and not an empty success.
    QCOMPARE(offThread([&] { return client.fetchAgentList("127.0.0.1", &list); }),
             REMOTE_AGENT_UNEXPECTED_REPLY);
    QVERIFY(list.isEmpty());

    QList<AgentRecord> expected;
    for (int i = 0; i < 40; ++i) {
        const AgentRecord record = agent(QStringLiteral("agent-%1").arg(i, 2, 10, QChar('0')),
                                         QStringLiteral("10.0.1.%1").arg(i + 10));
        m_store->registerAgent(record);
        expected.append(record);
    }
    // Guards the size this test is about: shorter texts or fewer records could bring the reply
    // down to 4096 bytes or less.
    QVERIFY(AgentRecordConverter().toText(expected).size() > 4096);
    QCOMPARE(offThread([&] { return client.fetchAgentList("127.0.0.1", &list); }), REMOTE_AGENT_OK);
    QCOMPARE(list.size(), 40);
    QCOMPARE(list, m_store->getList());
}

void TestAgentRequestProtocol::refusesPeersWithoutAnAuthoritySignedCertificate_data()
{
    QTest::addColumn<QString>("identity");
    // A null name makes the probe connect without a certificate of its own.
    QTest::newRow("no certificate") << QString();
    QTest::newRow("self-signed certificate") << QStringLiteral("rogue");
}

void TestAgentRequestProtocol::refusesPeersWithoutAnAuthoritySignedCertificate()
{
    QFETCH(QString, identity);
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    const QByteArray request =
        "(Register)" + AgentRecordConverter().toText(agent("evil", "6.6.6.6"));
    const QSslConfiguration probe = m_pki.probeConfiguration(identity);
    const RawOutcome outcome = offThread([&] { return rawRequest(probe, request); });
    // With TLS 1.3 the client's side may complete before the refusal arrives;
    // either way nothing is answered and nothing stored.
    QVERIFY(outcome.reply.isEmpty());
    QVERIFY(m_store->getList().isEmpty());

    // The same bytes sent with a signed certificate are accepted. So the refusal was due to the
    // identity, not the request, and the server goes on serving after it.
    const RawOutcome accepted =
        offThread([&] { return rawRequest(m_pki.probeConfiguration("agent-b"), request); });
    QCOMPARE(accepted.reply, QByteArray("(RegisterOK)"));
}

void TestAgentRequestProtocol::clientResults_data()
{
    QTest::addColumn<QString>("serverIdentity"); // empty: nothing listens
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("registerResult");
    QTest::addColumn<int>("searchResult");
    QTest::newRow("nothing listens") << QString() << QByteArray() << -1 << -1;
    // A server with an untrusted certificate gives the same result as no server, although it would
    // have answered OK.
    QTest::newRow("untrusted server certificate")
        << "rogue" << QByteArray("(RegisterOK)") << -1 << -1;
    // The null reply keeps the connection open until the client's receive time-out ends the call.
    QTest::newRow("silent server") << "agent-b" << QByteArray() << -514 << -514;
    // The empty text is not null, so the fake server closes at once and the client reports another
    // code than for a time-out.
    QTest::newRow("closes without reply") << "agent-b" << QByteArray("") << -513 << -513;
    QTest::newRow("register error") << "agent-b" << QByteArray("(RegisterError)") << -1025 << -1025;
    // The client compares the whole reply, so a single leading blank is an error. The server is
    // more lenient and finds a request word behind other text.
    QTest::newRow("text around OK") << "agent-b" << QByteArray(" (RegisterOK)") << -1025 << -1025;
    // The same reply is a success for registering but not for searching, since it is not a record.
    QTest::newRow("OK") << "agent-b" << QByteArray("(RegisterOK)") << 0 << -1025;
    QTest::newRow("error reply") << "agent-b" << QByteArray("(ERROR)") << -1025 << -1025;
}

void TestAgentRequestProtocol::clientResults()
{
    QFETCH(QString, serverIdentity);
    QFETCH(QByteArray, reply);
    QFETCH(int, registerResult);
    QFETCH(int, searchResult);

    std::unique_ptr<FakeAgentServer> fake;
    // Without an identity the port stays free. The server made by init has not been invoked and
    // does not occupy it.
    if (!serverIdentity.isEmpty()) {
        fake = std::make_unique<FakeAgentServer>(m_pki.probeConfiguration(serverIdentity), reply);
        QVERIFY(fake->listen(QHostAddress::LocalHost, g_port));
    }
    AgentTCPClient client(builder());
    QCOMPARE(offThread([&] { return client.registerAgent("127.0.0.1", agent("me", "h")); }),
             registerResult);
    AgentRecord found = agent("stale", "h");
    QCOMPARE(offThread([&] { return client.searchRemoteAgent("127.0.0.1", &found); }),
             searchResult);
    // A reply that is not a record resets the output, so the stale agent must be gone.
    if (searchResult == -1025)
        QCOMPARE(found, AgentRecord());
}

void TestAgentRequestProtocol::disabledClientDoesNothing()
{
    FakeAgentServer fake(m_pki.probeConfiguration("agent-b"), "(RegisterOK)");
    QVERIFY(fake.listen(QHostAddress::LocalHost, g_port));
    AgentTCPClient client(builder());
    client.setEnabled(false);
    QSignalSpy fetched(&client, &AgentTCPClient::finishedFetchAgentList);
    QSignalSpy registered(&client, &AgentTCPClient::finishedRegisterSelfAgent);
    QList<AgentRecord> list{agent("kept", "h")};
    AgentRecord found = agent("kept", "h");
    // Called on the main thread without offThread: a disabled client returns before it connects,
    // so nothing here needs the event loop.
    QCOMPARE(client.registerAgent("127.0.0.1", agent("me", "h")), REMOTE_AGENT_CLIENT_DISABLED);
    QCOMPARE(client.fetchAgentList("127.0.0.1", &list), REMOTE_AGENT_CLIENT_DISABLED);
    QCOMPARE(client.searchRemoteAgent("127.0.0.1", &found), REMOTE_AGENT_CLIENT_DISABLED);
    QCOMPARE(client.registerSelfAgent("127.0.0.1"), REMOTE_AGENT_CLIENT_DISABLED);
    // Gives the fake server the chance to accept a waiting connection; without it the count of 0
    // would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(fake.accepted, 0);
    QCOMPARE(fetched.count() + registered.count(), 0);
    // The outputs stay as they were, unlike after a failed fetch, which empties the list.
    QCOMPARE(list.size(), 1);
    QCOMPARE(found.getAgentName(), QStringLiteral("kept"));
}

void TestAgentRequestProtocol::keyOpenToOthersIsRefused()
{
    const QString key = m_pki.path("agent-a.key");
    // Read and write for the owner is 6, nothing for the group is 0 and read for others is 4,
    // hence the mode 0604 in the message.
    QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QSslConfiguration configuration;
    QString why;
    QVERIFY(!agentSslConfiguration(RemoteAgentParams::getInstance(), &configuration, &why));
    QVERIFY2(why.contains("open to other users (mode 0604)"), qPrintable(why));
    // The key is checked when the server starts, and the refusal shows up as a failure to listen.
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_LISTEN_FAILED);
    // Needed for the later tests too, which use the same key file. The same server object can then
    // be invoked again after its failure.
    QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
}

void TestAgentRequestProtocol::invokeAndStop()
{
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    // A second invoke changes nothing and only reports that the server is already running.
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_SERVER_STARTED);

    // A connection accepted before the stop still gets its answer.
    const QSslConfiguration probe = m_pki.probeConfiguration("agent-b");
    // Holds the client back until stop has been called, so its request is certain to reach a
    // server that no longer listens.
    std::promise<void> stopped;
    std::shared_future<void> stoppedSignal = stopped.get_future().share();
    // Written by the client thread and read by this one, hence atomic.
    std::atomic<bool> encrypted{false};
    auto outcome = std::async(std::launch::async, [&] {
        QSslSocket socket;
        socket.setSslConfiguration(probe);
        socket.connectToHostEncrypted("127.0.0.1", g_port);
        if (!socket.waitForEncrypted(3000))
            return QByteArray("no handshake");
        encrypted = true;
        // From here the client has an open, encrypted connection but has asked for nothing yet.
        stoppedSignal.wait();
        socket.write("(FetchAgentList)");
        socket.flush();
        QByteArray data;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
            data += socket.readAll();
        return data + socket.readAll();
    });
    // The macro keeps processing events while it waits, which the server needs to accept the
    // connection.
    QTRY_VERIFY_WITH_TIMEOUT(encrypted.load(), 10000);
    QCOMPARE(m_server->connectionCount(), 1);
    // Returns false while a connection is still being served; that connection is not cut.
    QCOMPARE(m_server->stop(), false);
    stopped.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(
        outcome.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 10000);
    const QByteArray reply = outcome.get();
    // The store is empty, so the late answer is an empty list.
    QCOMPARE(reply, QByteArray("()"));
    QTRY_COMPARE(m_server->connectionCount(), 0);

    // Stopped: nobody listens; invoke listens again.
    AgentTCPClient client(builder());
    QList<AgentRecord> list;
    QCOMPARE(offThread([&] { return client.fetchAgentList("127.0.0.1", &list); }),
             REMOTE_AGENT_NO_CONNECTION);
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
}

void TestAgentRequestProtocol::capsConnections()
{
    // Replaces the server from init by one with a single slot. The new one is created before the
    // old one goes, which is possible because neither listens yet.
    m_server = std::make_unique<AgentTCPServer>(m_store.get(), m_builder.get(), nullptr, 1,
                                                QHostAddress::LocalHost);
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    const QSslConfiguration probe = m_pki.probeConfiguration("agent-b");
    // The first connection holds its slot by sending nothing.
    auto idle =
        std::async(std::launch::async, [&] { return rawRequest(probe, QByteArray(), 4500); });
    // The slot must be taken before the second client starts, or that one could get it. The idle
    // client stays for up to 4500 ms, longer than the server's 3000, so it is the server that ends
    // the connection.
    QTRY_COMPARE(m_server->connectionCount(), 1);
    const RawOutcome refused = offThread([&] { return rawRequest(probe, "(FetchAgentList)"); });
    // A connection above the limit is turned away before its handshake completes, not answered
    // with an error text.
    QVERIFY(!refused.encrypted);
    QTRY_VERIFY_WITH_TIMEOUT(
        idle.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 10000);
    QVERIFY(idle.get().reply.isEmpty()); // dropped after the server's receive time-out
    // The slot has to be free again before the last request, which shows that the limit counts
    // open connections and not those accepted so far.
    QTRY_COMPARE(m_server->connectionCount(), 0);
    QCOMPARE(offThread([&] { return rawRequest(probe, "(FetchAgentList)"); }).reply,
             QByteArray("()"));
}

void TestAgentRequestProtocol::destroyWhileServing()
{
    QCOMPARE(m_server->invoke(), REMOTE_AGENT_OK);
    const QSslConfiguration probe = m_pki.probeConfiguration("agent-b");
    // Waits 5000 ms, longer than the server's receive time-out, so the client does not close first
    // and hide a slow shutdown.
    auto idle =
        std::async(std::launch::async, [&] { return rawRequest(probe, QByteArray(), 5000); });
    QTRY_COMPARE(m_server->connectionCount(), 1);
    QTest::qWait(100); // the connection is now waiting for its request
    QElapsedTimer clock;
    clock.start();
    // Destroying the server has to break off the wait of its connection thread. The limit of 2000
    // ms lies below the 3000 ms receive time-out, so simply sitting that out would fail the check.
    m_server.reset();
    QVERIFY2(clock.elapsed() < 2000, "the connection thread did not give up its wait");
    // Possible only because no connection thread is left that could still use the store.
    m_store.reset();
    QTRY_VERIFY_WITH_TIMEOUT(
        idle.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 10000);
    QVERIFY(idle.get().reply.isEmpty());
}

// Provides the QCoreApplication whose event loop the servers need, without a GUI.
QTEST_GUILESS_MAIN(TestAgentRequestProtocol)
#include "tst_agentrequestprotocol.moc"
