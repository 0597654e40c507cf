#include "ConsoleLinkFrame.h"
#include "ConsoleTlsFixture.h"
#include "LocalIpcNames.h"
#include "SSLServerSettings.h"
#include "SocketServerAdpter.h"
#include "SocketServerOperation.h"

#include "CommonDirUtils.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <vector>

using namespace ConsoleTlsFixture;

// The UI server as the adapter sees it: records each request with the
// connection that carried it and answers it at once.
class RecordingUIServer
{
public:
    struct Seen
    {
        QString sessionKey;
        QVariantList list;
        QString connectionKey;
    };

    void onDataFromUIClient(const QString &sessionKey, const QVariantList &dataList)
    {
        seen.push_back({sessionKey, dataList, adapter->connectionKey()});
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        if (answer)
            adapter->dataToUIClient(sessionKey,
                                    {QStringLiteral("reply to ") + dataList.value(0).toString()},
                                    disconnectAfterReply);
    }
    void disconnectedSock() { ++disconnects; }

    SocketServerAdpter *adapter = nullptr;
    std::vector<Seen> seen;
    int disconnects = 0;
    bool onMainThread = true;
    bool answer = true;
    bool disconnectAfterReply = false;
};

namespace {

const QByteArray ID0_EMPTY_REPLY = QByteArray::fromHex("0000000000000009000000020000000000");
const QByteArray EXIT_RESPONSE = QByteArray::fromHex("000000000000000d0000000a0000000004002d0031");

// The console server as the agent runs it: operation and adapter on this
// thread, the servers on theirs.
struct ConsoleServers
{
    ConsoleServers(bool remoteAccess, quint16 port)
    {
        operation = new SocketServerOperation;
        adapter = new SocketServerAdpter(operation);
        ui.adapter = adapter;
        adapter->setCallback([this](const QString &key, const QVariantList &list) {
            ui.onDataFromUIClient(key, list);
        });
        adapter->setCallbackDisconnected([this] { ui.disconnectedSock(); });
        adapter->setRemoteAccess(remoteAccess);
        adapter->startSocketServer("127.0.0.1", port, LOCAL_SOCK_SVR_NAME);
    }
    ~ConsoleServers()
    {
        delete adapter;
        delete operation;
    }

    SocketServerOperation *operation;
    SocketServerAdpter *adapter;
    RecordingUIServer ui;
};

// Between an accept and the next listen, and before the server threads run,
// there is no endpoint: a console tries again, as a real one does.
std::unique_ptr<QLocalSocket> connectLocal()
{
    auto socket = std::make_unique<QLocalSocket>();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        socket->connectToServer(MAC_TEMPORARY() + LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME);
        if (socket->waitForConnected(1000))
            return socket;
        socket->abort();
        QTest::qWait(20);
    }
    return nullptr;
}

std::unique_ptr<QSslSocket> connectRemote(quint16 port, const QString &certificate)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        if (auto socket = connectConsole(port, certificate, 2000))
            return socket;
        QTest::qWait(50);
    }
    return nullptr;
}

bool listening(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(1000);
}

// The request and its reply on one connection; the reply's list or empty.
QVariantList exchange(QIODevice *console, const QVariant &id, const QString &text,
                      QVariant *replyId = nullptr)
{
    sendFrame(console, id, {text});
    QVariant readId;
    QVariantList list;
    if (!readFrame(console, &readId, &list))
        return {};
    if (replyId)
        *replyId = readId;
    return list;
}

void writeSettings(const QString &certificate, const QString &key)
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    const QString dir = QString::fromStdString(dirs->getIniDir());
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + SSLServerSettings::SETTING_FILENAME);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[SSL_SERVER_SETTING]\nSSL_CERTIFICATE_FILE=%1\n"
                              "SSL_PRIVATE_KEY_FILE=%2\nMAX_CONNECTIONS=16\n"
                              "HANDSHAKE_TIMEOUT=1500\nREQUEST_TIMEOUT=1500\n")
                   .arg(certificate, key)
                   .toUtf8());
}

} // namespace

class tst_SocketServerOperation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstStartMakesTheIdentityAndServesIt();
    void remoteAccessOffServesLocalConsolesOnly();
    void restartOnAnotherPortKeepsLocalConsoles();
    void commandIdThatIsNoInteger_data();
    void commandIdThatIsNoInteger();
    void replyAndDisconnect_data();
    void replyAndDisconnect();
    void lastConnectionClosingIsReported();
    void destroyingWithConsolesConnectedLeavesNoThread();

private:
    QTemporaryDir root{QStringLiteral("/tmp/sso-XXXXXX")};
    QString certificate;
    QString key;
};

void tst_SocketServerOperation::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    QVERIFY(makeIdentity(root.path(), &certificate, &key));
}

void tst_SocketServerOperation::init()
{
    writeSettings(certificate, key);
}

void tst_SocketServerOperation::firstStartMakesTheIdentityAndServesIt()
{
    CommonDirUtils *dirs = CommonDirUtils::instance();
    QFile::remove(QString::fromStdString(dirs->getIniDir()) + QLatin1Char('/') +
                  SSLServerSettings::SETTING_FILENAME);
    const SSLServerSettings defaults = SSLServerSettings::defaults();
    QVERIFY(!QFile::exists(defaults.certificatePath));
    QVERIFY(!QFile::exists(defaults.privateKeyPath));

    const quint16 port = freePort();
    ConsoleServers servers(true, port);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(defaults.certificatePath), 10000);
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(defaults.privateKeyPath).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    // Outside the settings directory, so a settings export leaves it out.
    QVERIFY(!defaults.privateKeyPath.startsWith(QString::fromStdString(dirs->getIniDir())));

    // A console that pins the new certificate is served with it.
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QSslSocket> console;
    while (!console && timer.elapsed() < 5000) {
        console = std::make_unique<QSslSocket>();
        QSslConfiguration configuration = console->sslConfiguration();
        configuration.setCaCertificates(QSslCertificate::fromPath(defaults.certificatePath));
        console->setSslConfiguration(configuration);
        console->setPeerVerifyName(QHostInfo::localHostName());
        console->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        if (!console->waitForEncrypted(2000)) {
            console.reset();
            QTest::qWait(50);
        }
    }
    QVERIFY(console);
    QCOMPARE(exchange(console.get(), 0, QStringLiteral("hello")),
             QVariantList{QStringLiteral("reply to hello")});
}

void tst_SocketServerOperation::remoteAccessOffServesLocalConsolesOnly()
{
    const quint16 port = freePort();
    ConsoleServers servers(false, port);
    auto local = connectLocal();
    QVERIFY(local);
    QVariant id;
    QCOMPARE(exchange(local.get(), 0, QStringLiteral("hello"), &id),
             QVariantList{QStringLiteral("reply to hello")});
    QCOMPARE(id, QVariant(0));
    QCOMPARE(servers.ui.seen.size(), size_t(1));
    QVERIFY(servers.ui.seen[0].sessionKey.startsWith(QStringLiteral("Local_")));
    QCOMPARE(servers.ui.seen[0].connectionKey, servers.ui.seen[0].sessionKey);
    QVERIFY(!listening(port));
}

void tst_SocketServerOperation::restartOnAnotherPortKeepsLocalConsoles()
{
    ConsoleServers servers(false, freePort());
    auto local = connectLocal();
    QVERIFY(local);
    QCOMPARE(exchange(local.get(), 0, QStringLiteral("one")).size(), 1);

    const quint16 port = freePort();
    servers.adapter->setRemoteAccess(true);
    servers.adapter->restartSocketServer("127.0.0.1", port);
    auto remote = connectRemote(port, certificate);
    QVERIFY(remote);
    QCOMPARE(exchange(remote.get(), 0, QStringLiteral("two")),
             QVariantList{QStringLiteral("reply to two")});
    const RecordingUIServer::Seen tls = servers.ui.seen.back();
    QVERIFY(tls.sessionKey.startsWith(QStringLiteral("REMOTE_")));
    QVERIFY(tls.connectionKey.startsWith(QStringLiteral("REMOTE_")));
    QVERIFY(tls.connectionKey != tls.sessionKey);
    QCOMPARE(exchange(remote.get(), 0, QStringLiteral("three")).size(), 1);
    QCOMPARE(servers.ui.seen.back().connectionKey, tls.connectionKey);

    // The local console was never dropped.
    QCOMPARE(local->state(), QLocalSocket::ConnectedState);
    QCOMPARE(exchange(local.get(), 0, QStringLiteral("four")),
             QVariantList{QStringLiteral("reply to four")});

    servers.adapter->setRemoteAccess(false);
    servers.adapter->restartSocketServer("127.0.0.1", port);
    QVERIFY(waitClosed(remote.get(), 5000));
    QTRY_VERIFY_WITH_TIMEOUT(!listening(port), 5000);
    QCOMPARE(exchange(local.get(), 0, QStringLiteral("five")).size(), 1);
    QVERIFY(servers.ui.onMainThread);

    // The TLS console went with its listener; the local one is the last,
    // and its end is reported.
    QCOMPARE(servers.ui.disconnects, 0);
    local.reset();
    QTRY_COMPARE_WITH_TIMEOUT(servers.ui.disconnects, 1, 5000);
}

void tst_SocketServerOperation::commandIdThatIsNoInteger_data()
{
    QTest::addColumn<bool>("overTls");
    QTest::addColumn<QVariant>("commandId");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("local, text abc") << false << QVariant(QStringLiteral("abc")) << false;
    QTest::newRow("local, text 7") << false << QVariant(QStringLiteral("7")) << true;
    QTest::newRow("tls, text abc") << true << QVariant(QStringLiteral("abc")) << false;
    QTest::newRow("tls, int 7") << true << QVariant(7) << true;
}

void tst_SocketServerOperation::commandIdThatIsNoInteger()
{
    QFETCH(bool, overTls);
    QFETCH(QVariant, commandId);
    QFETCH(bool, accepted);
    const quint16 port = freePort();
    ConsoleServers servers(true, port);
    std::unique_ptr<QIODevice> console;
    if (overTls)
        console = connectRemote(port, certificate);
    else
        console = connectLocal();
    QVERIFY(console);

    sendFrame(console.get(), commandId, {QStringLiteral("x")});
    const QByteArray reply = readFrameBytes(console.get());
    if (accepted) {
        QVariant id;
        QVariantList list;
        QVERIFY(ConsoleLinkFrame::decodeBody(reply.mid(8), &id, &list));
        QCOMPARE(id, QVariant(7));
        QCOMPARE(servers.ui.seen.size(), size_t(1));
    } else {
        QCOMPARE(reply.toHex(), ID0_EMPTY_REPLY.toHex());
        QVERIFY(servers.ui.seen.empty());
    }
    // Either way the connection stays and serves the next request.
    QVariant id;
    QCOMPARE(exchange(console.get(), 5, QStringLiteral("next"), &id),
             QVariantList{QStringLiteral("reply to next")});
    QCOMPARE(id, QVariant(5));
}

void tst_SocketServerOperation::replyAndDisconnect_data()
{
    QTest::addColumn<bool>("overTls");
    QTest::newRow("local") << false;
    QTest::newRow("tls") << true;
}

void tst_SocketServerOperation::replyAndDisconnect()
{
    QFETCH(bool, overTls);
    const quint16 port = freePort();
    ConsoleServers servers(true, port);
    servers.ui.disconnectAfterReply = true;
    std::unique_ptr<QSslSocket> remote;
    std::unique_ptr<QLocalSocket> local;
    QIODevice *console = nullptr;
    if (overTls) {
        remote = connectRemote(port, certificate);
        console = remote.get();
    } else {
        local = connectLocal();
        console = local.get();
    }
    QVERIFY(console);
    QCOMPARE(exchange(console, 0, QStringLiteral("bye")),
             QVariantList{QStringLiteral("reply to bye")});
    if (remote) {
        QVERIFY(waitClosed(remote.get(), 5000));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(local->state(), QLocalSocket::UnconnectedState, 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(servers.ui.disconnects, 1, 5000);
}

void tst_SocketServerOperation::lastConnectionClosingIsReported()
{
    const quint16 port = freePort();
    ConsoleServers servers(true, port);
    auto local = connectLocal();
    auto remote = connectRemote(port, certificate);
    QVERIFY(local && remote);
    QCOMPARE(exchange(local.get(), 0, QStringLiteral("a")).size(), 1);
    QCOMPARE(exchange(remote.get(), 0, QStringLiteral("b")).size(), 1);

    local.reset();
    QTest::qWait(500);
    QCOMPARE(servers.ui.disconnects, 0);
    remote.reset();
    QTRY_COMPARE_WITH_TIMEOUT(servers.ui.disconnects, 1, 5000);
}

void tst_SocketServerOperation::destroyingWithConsolesConnectedLeavesNoThread()
{
    const int before = settledThreadCount();
    const quint16 port = freePort();
    auto servers = std::make_unique<ConsoleServers>(true, port);
    servers->ui.answer = false;
    auto local = connectLocal();
    auto remote = connectRemote(port, certificate);
    auto idle = connectRemote(port, certificate);
    QVERIFY(local && remote && idle);
    sendFrame(remote.get(), 0, {QStringLiteral("never answered")});
    QTRY_COMPARE_WITH_TIMEOUT(servers->ui.seen.size(), size_t(1), 5000);

    QElapsedTimer timer;
    timer.start();
    servers.reset();
    QVERIFY2(timer.elapsed() < 4000, QByteArray::number(timer.elapsed()));
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 10000);
    QCOMPARE(readFrameBytes(local.get()).toHex(), EXIT_RESPONSE.toHex());
    QVERIFY(waitClosed(remote.get(), 2000));
    QVERIFY(waitClosed(idle.get(), 2000));
}

QTEST_GUILESS_MAIN(tst_SocketServerOperation)
#include "tst_socketserveroperation.moc"
