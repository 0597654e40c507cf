#include "CommonDirUtils.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleTlsFixture.h"
#include "SSLServerControlThread.h"
#include "SSLServerSettings.h"
#include "UIServerLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

using namespace ConsoleTlsFixture;

namespace {

// The lines of every day file of the servers' debug log.
QStringList storeLines()
{
    QDir dir(QString::fromStdString(CommonDirUtils::instance()->getLogDir()));
    QStringList lines;
    for (const QString &name : dir.entryList({"UIServerController*"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return lines;
}

const QRegularExpression SESSION_KEY(QStringLiteral("^REMOTE_\\d+_(-?\\w+)_\\d{17}$"));
// The connection key carries the connection's source after the thread key.
const QRegularExpression
    CONNECTION_KEY(QStringLiteral("^REMOTE_\\d+_\\d{17}_suid \\d+ at 127\\.0\\.0\\.1$"));

struct Request
{
    QString sessionKey;
    QVariant commandId;
    QVariantList list;
    QHostAddress clientAddress;
    QString connectionKey;
};

// One TLS console server in its own thread on 127.0.0.1, as the server
// control object runs it; what it reports is collected on this thread.
struct RunningTlsServer
{
    RunningTlsServer(const SSLServerSettings &settings, quint16 port)
    {
        server = new SSLServerControlThread;
        server->setSettings(settings);
        server->setServerInfo(port, QHostAddress(QHostAddress::LocalHost));
        identityLoaded = server->initSSL();
        QObject::connect(server, &SSLServerControlThread::signalAcceptRequest, &events,
                         [this](QString key, QVariant id, QVariantList list, QHostAddress address,
                                QString connection) {
                             requests.push_back({key, id, list, address, connection});
                         });
        QObject::connect(server, &SSLServerControlThread::signalNotifyConnectedSSLSock, &events,
                         [this](int count) { counts.push_back(count); });
        server->moveToThread(server);
        server->start();
        QElapsedTimer timer;
        timer.start();
        while (!server->isListening() && !server->isFinished() && timer.elapsed() < 5000)
            QThread::msleep(10);
    }
    ~RunningTlsServer() { stop(); }

    void stop()
    {
        if (!server)
            return;
        server->execAbort();
        server->quit();
        server->wait();
        delete server;
        server = nullptr;
    }

    bool reply(const QString &key, const QVariant &id, const QVariantList &list,
               bool disconnect = false)
    {
        bool result = false;
        QMetaObject::invokeMethod(server, disconnect ? "sendResponseDisconnect" : "sendResponse",
                                  Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, result),
                                  Q_ARG(QString, key), Q_ARG(QVariant, id),
                                  Q_ARG(QVariantList, list));
        return result;
    }

    int lastCount() const { return counts.empty() ? -1 : counts.back(); }

    SSLServerControlThread *server = nullptr;
    bool identityLoaded = false;
    QObject events;
    std::vector<Request> requests;
    std::vector<int> counts;
};

// The client_version field of the ClientHello that the client sent; 0
// when it sent none.
void recordClientHello(int writing, int, int contentType, const void *buffer, size_t length, SSL *,
                       void *offered)
{
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    if (writing && contentType == SSL3_RT_HANDSHAKE && length >= 6 && bytes[0] == 1)
        *static_cast<int *>(offered) = (bytes[4] << 8) | bytes[5];
}

// A client built on the TLS library itself, pinned to one protocol version
// and with the security level lowered so that it really offers TLS 1.0 and
// 1.1. Returns whether the handshake completed; *offered is the version its
// ClientHello named, which shows that the refusal came from the server.
bool opensslHandshake(quint16 port, int version, int *offered)
{
    *offered = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_cipher_list(context, "DEFAULT:@SECLEVEL=0");
    SSL_CTX_set_min_proto_version(context, version);
    SSL_CTX_set_max_proto_version(context, version);
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_msg_callback(context, recordClientHello);
    SSL_CTX_set_msg_callback_arg(context, offered);
    SSL *ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    const bool connected = SSL_connect(ssl) == 1;
    if (connected)
        SSL_shutdown(ssl);
    ERR_clear_error();
    SSL_free(ssl);
    SSL_CTX_free(context);
    ::close(fd);
    return connected;
}

} // namespace

class tst_SSLServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestsAndRepliesKeepToTheirConnection();
    void secondReplyAndForeignKeysAreDropped();
    void protocolVersions_data();
    void protocolVersions();
    void replyAndDisconnect();
    void brokenRequestsEndTheConnection_data();
    void brokenRequestsEndTheConnection();
    void silentPeerIsDroppedAtTheHandshakeDeadline();
    void connectionsAreCapped();
    void silentSourceIsRefusedForAWhile();
    void stopJoinsEveryThreadQuickly();
    void identityFilesMissingMakesAndServesOne();
    void listenerRefusesBadPorts_data();
    void listenerRefusesBadPorts();

private:
    SSLServerSettings shortSettings() const;

    QTemporaryDir root{QStringLiteral("/tmp/tls-XXXXXX")};
    QString certificate;
    QString key;
};

void tst_SSLServer::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toLocal8Bit());
    QVERIFY(makeIdentity(root.path(), &certificate, &key));
}

SSLServerSettings tst_SSLServer::shortSettings() const
{
    SSLServerSettings settings;
    settings.certificatePath = certificate;
    settings.privateKeyPath = key;
    settings.maxConnections = 16;
    settings.handshakeTimeoutMs = 1500;
    settings.requestTimeoutMs = 1500;
    return settings;
}

void tst_SSLServer::requestsAndRepliesKeepToTheirConnection()
{
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    QVERIFY(tls.identityLoaded);
    QVERIFY(tls.server->isListening());

    auto first = connectConsole(port, certificate);
    auto second = connectConsole(port, certificate);
    QVERIFY(first && second);
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 2, 5000);

    sendFrame(first.get(), 0, {QStringLiteral("from first")});
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(1), 5000);
    sendFrame(second.get(), 0, {QStringLiteral("from second")});
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(2), 5000);

    const Request a = tls.requests[0];
    const Request b = tls.requests[1];
    QCOMPARE(a.list, QVariantList{QStringLiteral("from first")});
    QCOMPARE(b.list, QVariantList{QStringLiteral("from second")});
    for (const Request &request : {a, b}) {
        const QRegularExpressionMatch match = SESSION_KEY.match(request.sessionKey);
        QVERIFY2(match.hasMatch(), qPrintable(request.sessionKey));
        QCOMPARE(match.captured(1), QStringLiteral("0"));
        QVERIFY2(CONNECTION_KEY.match(request.connectionKey).hasMatch(),
                 qPrintable(request.connectionKey));
        QCOMPARE(request.clientAddress, QHostAddress(QHostAddress::LocalHost));
    }
    QVERIFY(a.sessionKey != b.sessionKey);
    QVERIFY(a.connectionKey != b.connectionKey);

    // Answered in the other order, each reply still finds its own console.
    QVERIFY(tls.reply(b.sessionKey, 0, {QStringLiteral("to second")}));
    QVERIFY(tls.reply(a.sessionKey, 0, {QStringLiteral("to first")}));
    QVariant id;
    QVariantList list;
    QVERIFY(readFrame(first.get(), &id, &list));
    QCOMPARE(list, QVariantList{QStringLiteral("to first")});
    QVERIFY(readFrame(second.get(), &id, &list));
    QCOMPARE(list, QVariantList{QStringLiteral("to second")});

    // The connection stays and serves the next request, with a new key.
    sendFrame(first.get(), 7);
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(3), 5000);
    const Request next = tls.requests[2];
    QCOMPARE(next.connectionKey, a.connectionKey);
    QCOMPARE(SESSION_KEY.match(next.sessionKey).captured(1), QStringLiteral("7"));
    QVERIFY(tls.reply(next.sessionKey, 7, {}));
    QVERIFY(readFrame(first.get(), &id, &list));
    QCOMPARE(id, QVariant(7));
}

void tst_SSLServer::secondReplyAndForeignKeysAreDropped()
{
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    auto console = connectConsole(port, certificate);
    QVERIFY(console);
    sendFrame(console.get(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(1), 5000);
    const QString sessionKey = tls.requests[0].sessionKey;

    QVERIFY(tls.reply(sessionKey, 0, {QStringLiteral("once")}));
    UIServerLog::instance()->setOutputLogOnOff("1");
    QVERIFY(!tls.reply(sessionKey, 0, {QStringLiteral("twice")}));
    UIServerLog::instance()->setOutputLogOnOff("0");
    const QStringList lines = storeLines();
    QVERIFY2(
        std::any_of(lines.cbegin(), lines.cend(),
                    [](const QString &line) {
                        return line.contains(QStringLiteral("bool SSLServerControlThread::")) &&
                               line.endsWith(QStringLiteral(
                                   ":[ERROR] SessionKey of SSLServerCommuThread is not found."));
                    }),
        qPrintable(lines.join('\n')));
    QVERIFY(!tls.reply(QStringLiteral("Local_12_20261215001349123"), 0, {}));
    QVERIFY(!tls.reply(QStringLiteral("REMOTE_99_0_20261215010203456"), 0, {}));

    const QByteArray first = readFrameBytes(console.get());
    QVERIFY(!first.isEmpty());
    QVERIFY(readFrameBytes(console.get(), 500).isEmpty());
}

void tst_SSLServer::protocolVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("helloVersion");
    QTest::addColumn<bool>("served");
    QTest::newRow("TLS 1.0") << int(TLS1_VERSION) << int(TLS1_VERSION) << false;
    QTest::newRow("TLS 1.1") << int(TLS1_1_VERSION) << int(TLS1_1_VERSION) << false;
    QTest::newRow("TLS 1.2") << int(TLS1_2_VERSION) << int(TLS1_2_VERSION) << true;
    // A TLS 1.3 hello names 1.2 and offers 1.3 in an extension.
    QTest::newRow("TLS 1.3") << int(TLS1_3_VERSION) << int(TLS1_2_VERSION) << true;
}

void tst_SSLServer::protocolVersions()
{
    QFETCH(int, version);
    QFETCH(int, helloVersion);
    QFETCH(bool, served);
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    QVERIFY(tls.server->isListening());

    int offered = 0;
    QCOMPARE(opensslHandshake(port, version, &offered), served);
    // The client did offer the version, so the refusal is the server's.
    QCOMPARE(offered, helloVersion);
}

void tst_SSLServer::replyAndDisconnect()
{
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    auto console = connectConsole(port, certificate);
    QVERIFY(console);
    sendFrame(console.get(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(1), 5000);

    QVERIFY(tls.reply(tls.requests[0].sessionKey, 0, {QStringLiteral("last words")}, true));
    QVariant id;
    QVariantList list;
    QVERIFY(readFrame(console.get(), &id, &list));
    QCOMPARE(list, QVariantList{QStringLiteral("last words")});
    QVERIFY(waitClosed(console.get(), 5000));
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 0, 5000);
}

void tst_SSLServer::brokenRequestsEndTheConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray frame = ConsoleLinkFrame::encode(0, {QStringLiteral("payload")});
    QTest::newRow("length above the cap") << QByteArray::fromHex("0000000001000001") + frame;
    QTest::newRow("list count bomb") << QByteArray::fromHex("000000000000000d"
                                                            "000000020000000000"
                                                            "7fffffff");
    QTest::newRow("rest never comes") << frame.left(frame.size() - 3);
}

void tst_SSLServer::brokenRequestsEndTheConnection()
{
    QFETCH(QByteArray, bytes);
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    auto console = connectConsole(port, certificate);
    QVERIFY(console);
    console->write(bytes);
    console->waitForBytesWritten(2000);

    QVERIFY(waitClosed(console.get(), 5000));
    QVERIFY(tls.requests.empty());
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 0, 5000);
}

void tst_SSLServer::silentPeerIsDroppedAtTheHandshakeDeadline()
{
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(silent.waitForConnected(2000));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(waitClosed(&silent, 6000));
    // Start delay plus the deadline of 1500 ms, not earlier.
    QVERIFY2(timer.elapsed() >= 1500, QByteArray::number(timer.elapsed()));
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 0, 5000);
}

void tst_SSLServer::connectionsAreCapped()
{
    // A quarter of the cap per address: two from 127.0.0.1.
    SSLServerSettings settings = shortSettings();
    settings.maxConnections = 8;
    const quint16 port = freePort();
    RunningTlsServer tls(settings, port);
    auto first = connectConsole(port, certificate);
    auto second = connectConsole(port, certificate);
    QVERIFY(first && second);
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 2, 5000);

    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(third.waitForConnected(2000));
    QVERIFY(waitClosed(&third, 1000)); // well before any deadline
    QCOMPARE(tls.lastCount(), 2);

    // A place that frees up is taken again, once the second its source is
    // refused for has passed: root is no exception, as a relay of root's
    // carries anybody.
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(tls.lastCount(), 1, 5000);
    std::unique_ptr<QSslSocket> again;
    QTRY_VERIFY_WITH_TIMEOUT(again || (again = connectConsole(port, certificate, 2000)), 5000);
    sendFrame(again.get(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(1), 5000);
}

// A TLS link made as another user from a loopback address of its own:
// whatever the address, it is that user's.
std::unique_ptr<QSslSocket> tlsAsUser(uid_t uid, const QString &from, quint16 port)
{
    auto socket = std::make_unique<QSslSocket>();
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // The socket is its maker's: made at the bind.
    if (::seteuid(uid) != 0)
        return nullptr;
    const bool bound = socket->bind(QHostAddress(from));
    ::seteuid(0);
    if (!bound)
        return nullptr;
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return socket;
}

namespace {

// When the server began a period of refusal: stamped as it says so, on its
// own thread, on the monotonic clock QElapsedTimer reads.
std::atomic<qint64> penaltyBeganMs{-1};
QtMessageHandler previousHandler = nullptr;

void stampPenalty(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("its connections end without a logon"))) {
        QElapsedTimer now;
        now.start();
        penaltyBeganMs.store(now.msecsSinceReference());
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// A user whose connection ended without a logon is refused from every
// address for a second, said once in the log; root meanwhile is not, and the
// user is taken again afterwards.
void tst_SSLServer::silentSourceIsRefusedForAWhile()
{
    if (::geteuid() != 0)
        QSKIP("needs root to connect as another user");
    const uid_t nobody = 65534;
    const quint16 port = freePort();
    RunningTlsServer tls(shortSettings(), port);
    QTest::ignoreMessage(QtWarningMsg,
                         "TLS console server: uid 65534 refused for 1 s: its connections end "
                         "without a logon");
    penaltyBeganMs.store(-1);
    previousHandler = qInstallMessageHandler(stampPenalty);
    auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
    auto silent = tlsAsUser(nobody, QStringLiteral("127.0.0.7"), port);
    QVERIFY(silent && silent->waitForEncrypted(5000));
    QVERIFY(waitClosed(silent.get(), 6000)); // the request time-out
    QTRY_VERIFY_WITH_TIMEOUT(penaltyBeganMs.load() >= 0, 5000);

    auto refused = tlsAsUser(nobody, QStringLiteral("127.0.0.8"), port);
    QVERIFY(refused);
    const bool encrypted = refused->waitForEncrypted(5000);
    // A loaded machine may come to the try after the period; a handshake
    // done before the period was over was let in during it.
    QElapsedTimer now;
    now.start();
    if (encrypted)
        QVERIFY2(now.msecsSinceReference() - penaltyBeganMs.load() >= 1000,
                 qPrintable(QString::number(now.msecsSinceReference() - penaltyBeganMs.load())));
    auto root = connectConsole(port, certificate);
    QVERIFY(root);
    auto takenAgain = [&] {
        auto again = tlsAsUser(nobody, QStringLiteral("127.0.0.9"), port);
        return again && again->waitForEncrypted(2000);
    };
    // Each try that is taken and dropped begins the next period: one is enough.
    bool taken = false;
    QTRY_VERIFY_WITH_TIMEOUT(taken || (taken = takenAgain()), 10000);
}

void tst_SSLServer::stopJoinsEveryThreadQuickly()
{
    const int before = settledThreadCount();
    const quint16 port = freePort();
    // Deadlines well beyond the test, so that every connection is still there
    // when the server stops, however slow the machine.
    SSLServerSettings settings = shortSettings();
    settings.handshakeTimeoutMs = 60000;
    settings.requestTimeoutMs = 60000;
    auto tls = std::make_unique<RunningTlsServer>(settings, port);
    auto idle = connectConsole(port, certificate);
    auto waiting = connectConsole(port, certificate);
    QVERIFY(idle && waiting);
    sendFrame(waiting.get(), 0); // handed up, its reply never comes
    QTcpSocket silent;           // still in its handshake
    silent.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(silent.waitForConnected(2000));
    QTRY_COMPARE_WITH_TIMEOUT(tls->lastCount(), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before + 4, 10000);

    QElapsedTimer timer;
    timer.start();
    tls.reset();
    QVERIFY2(timer.elapsed() < 3000, QByteArray::number(timer.elapsed()));
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), before, 10000);
    QVERIFY(waitClosed(idle.get(), 2000));
    QVERIFY(waitClosed(waiting.get(), 2000));
    QVERIFY(waitClosed(&silent, 2000));
}

void tst_SSLServer::identityFilesMissingMakesAndServesOne()
{
    QTemporaryDir dir(root.path() + QStringLiteral("/made-XXXXXX"));
    SSLServerSettings settings = shortSettings();
    settings.certificatePath = dir.path() + QStringLiteral("/sub/cert.pem");
    settings.privateKeyPath = dir.path() + QStringLiteral("/sub/key.pem");

    const quint16 port = freePort();
    RunningTlsServer tls(settings, port);
    QVERIFY(tls.identityLoaded);
    QVERIFY(tls.server->isListening());
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(settings.privateKeyPath).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));

    // The console pins the certificate that was made and verifies the
    // server against it (its name is this host's, so only the chain counts).
    auto console = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = console->sslConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setCaCertificates(QSslCertificate::fromPath(settings.certificatePath));
    console->setSslConfiguration(configuration);
    QList<QSslError> mismatch;
    for (const QSslCertificate &made : QSslCertificate::fromPath(settings.certificatePath))
        mismatch << QSslError(QSslError::HostNameMismatch, made);
    console->ignoreSslErrors(mismatch);
    console->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QVERIFY2(console->waitForEncrypted(5000), qPrintable(console->errorString()));
    sendFrame(console.get(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tls.requests.size(), size_t(1), 5000);
}

void tst_SSLServer::listenerRefusesBadPorts_data()
{
    QTest::addColumn<int>("port");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("above 16 bits") << 70000;
}

void tst_SSLServer::listenerRefusesBadPorts()
{
    QFETCH(int, port);
    SSLServerControlThread server;
    server.setSettings(shortSettings());
    server.setServerInfo(port, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.initSSL());
    server.moveToThread(&server);
    server.start();
    QVERIFY(server.wait(5000));
    QVERIFY(!server.isListening());
    if (port > 65535) {
        // Not wrapped round to the port it would alias.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        QVERIFY(!probe.waitForConnected(500));
    }
}

QTEST_GUILESS_MAIN(tst_SSLServer)
#include "tst_sslserver.moc"
