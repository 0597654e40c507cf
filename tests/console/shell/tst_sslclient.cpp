/*
 * Runs the TLS client, directly as SSLClient and through ClientControl, against a FakeAgent
 * listening on a loopback address. initTestCase makes two self-signed pairs in a temporary root
 * and copies the certificate of just one, agent, into the trusted folder, so the tests can rely on
 * agent being accepted and rogue being refused. One test points the trusted folder elsewhere
 * through a setting file and removes that file at its end, so that the tests after it find the
 * shared state as before. The remaining tests pin down the numeric results for bad targets,
 * missing connections and time-outs.
 */
#include "ClientControl.h"
#include "CommonDirUtils.h"
#include "FakeAgent.h"
#include "SSLClient.h"
#include "TrustedAgentCertificates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
// Loopback, but not this machine's local-host address: the TLS branch.
const QHostAddress AGENT_HOST(QStringLiteral("127.0.0.2"));

} // namespace

class tst_SSLClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pinnedAgentExchangesOverTls12();
    void unpinnedAgentIsRefused();
    void settingNamesTheTrustedFolder();
    void invalidTargetsAndNoSocket();
    void lengthWaitRunsOut();
    void checkConnectError_data();
    void checkConnectError();

private:
    QString file(const QString &name) const { return QDir(root.path()).filePath(name); }

    QTemporaryDir root{QStringLiteral("/tmp/vt-XXXXXX")};
};

void tst_SSLClient::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    QVERIFY(makeSelfSignedPair(root.path(), QStringLiteral("agent")));
    QVERIFY(makeSelfSignedPair(root.path(), QStringLiteral("rogue")));
    QVERIFY(QDir().mkpath(TrustedAgentCertificates::folder()));
    // The rogue certificate is left out on purpose: the refusal tests need a pair that is valid to
    // serve but not in the folder.
    QVERIFY(QFile::copy(file("agent.pem"), TrustedAgentCertificates::folder() + "/agent.pem"));
}

void tst_SSLClient::pinnedAgentExchangesOverTls12()
{
    FakeAgent agent;
    QVERIFY(agent.listenTls(file("agent.pem"), file("agent.key")));
    const QByteArray reply = FakeAgent::frame(0, {QStringLiteral("item")});
    // Length and body in separate TLS records, 300 ms apart.
    agent.queue(FakeAgent::split(reply, 10, 300));

    ClientControl control(AGENT_HOST, agent.port(), 5000, SERVER);
    QCOMPARE(control.connectToServer(), 0);
    // The agent's side of the handshake may be noted after the client's connect has returned, so
    // this polls for up to 5 s instead of reading once.
    QTRY_VERIFY_WITH_TIMEOUT(agent.protocol() != QSsl::UnknownProtocol, 5000);
    QVERIFY2(agent.protocol() == QSsl::TlsV1_2 || agent.protocol() == QSsl::TlsV1_3,
             QByteArray::number(int(agent.protocol())));

    // A start value that no check expects, so an id the call leaves untouched fails the comparison
    // with 0.
    int id = -7;
    QVariantList list;
    QCOMPARE(control.sendRequest(0, {}, &id, &list), 0);
    QCOMPARE(id, 0);
    QCOMPARE(list, QVariantList{QStringLiteral("item")});
    // The first eight bytes, read big-endian, give 9, and exactly nine bytes follow: the length
    // counts the body without itself.
    QCOMPARE(agent.received(), QByteArray::fromHex("0000000000000009000000020000000000"));

    control.disconnectFromServer();
    QCOMPARE(control.sendRequest(0, {}, &id, &list), 3);
}

void tst_SSLClient::unpinnedAgentIsRefused()
{
    FakeAgent agent;
    QVERIFY(agent.listenTls(file("rogue.pem"), file("rogue.key")));
    // Must stand before the connect that logs the warning. Qt Test also fails the test if the
    // message never comes, so this checks the log line too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^CustomSSLSocket::errorHandler Error : ")));
    ClientControl control(AGENT_HOST, agent.port(), 5000, SERVER);
    QCOMPARE(control.connectToServer(), int(RETURN_ERR_UNTRUSTED_CERTIFICATE));
    QCOMPARE(control.refusedCertificate(), QSslCertificate::fromPath(file("rogue.pem")).value(0));
    int id = -7;
    QVariantList list;
    // A refused connection gives 1 here, not the 3 of a closed or never opened one, and the frame
    // count below shows that no request reached the agent.
    QCOMPARE(control.sendRequest(0, {}, &id, &list), 1);
    QCOMPARE(agent.frames(), 0);
}

void tst_SSLClient::settingNamesTheTrustedFolder()
{
    const QString folder = file("elsewhere");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(file("rogue.pem"), folder + "/rogue.pem"));
    const QString setting = QString::fromStdString(CommonDirUtils::instance()->getIniDir()) + "/" +
                            TrustedAgentCertificates::SETTING_FILE_NAME;
    QFile ini(setting);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[AGENT_TLS]\nTRUSTED_CERT_DIR=" + folder.toUtf8() + "\n");
    // Closed before the folder is asked for, since the written text may still sit in the buffer
    // until then.
    ini.close();

    QCOMPARE(TrustedAgentCertificates::folder(), folder);
    FakeAgent rogue;
    QVERIFY(rogue.listenTls(file("rogue.pem"), file("rogue.key")));
    SSLClient toRogue(AGENT_HOST, rogue.port(), 5000);
    QCOMPARE(toRogue.connectToServer(), 0);

    FakeAgent agent;
    QVERIFY(agent.listenTls(file("agent.pem"), file("agent.key")));
    SSLClient toAgent(AGENT_HOST, agent.port(), 5000);
    QCOMPARE(toAgent.connectToServer(), int(RETURN_ERR_UNTRUSTED_CERTIFICATE));
    // Left in place, the setting would make lengthWaitRunsOut look in a folder without agent.pem,
    // and its connect would be refused.
    QVERIFY(QFile::remove(setting));
}

void tst_SSLClient::invalidTargetsAndNoSocket()
{
    QVariant id;
    QVariantList list;
    SSLClient noPort(AGENT_HOST, 0, 5000);
    QCOMPARE(noPort.connectToServer(), 4);
    QCOMPARE(noPort.sendRequest(0, {}, &id, &list), 4);
    SSLClient noAddress(QHostAddress(), 50001, 5000);
    QCOMPARE(noAddress.connectToServer(), 4);
    SSLClient neverConnected(AGENT_HOST, 50001, 5000);
    QCOMPARE(neverConnected.sendRequest(0, {}, &id, &list), 3);
}

// No reply is queued, so the client waits for a length that does not come. It must give up with 2
// no earlier than its 1200 ms, while the one frame counted shows that the request itself did
// arrive.
void tst_SSLClient::lengthWaitRunsOut()
{
    FakeAgent agent;
    QVERIFY(agent.listenTls(file("agent.pem"), file("agent.key")));
    // 1200 ms allow three slices of 500 ms.
    SSLClient client(AGENT_HOST, agent.port(), 1200);
    QCOMPARE(client.connectToServer(), 0);
    QElapsedTimer elapsed;
    elapsed.start();
    QVariant id;
    QVariantList list;
    QCOMPARE(client.sendRequest(0, {}, &id, &list), 2);
    QVERIFY2(elapsed.elapsed() >= 1200 && elapsed.elapsed() < 4000,
             QByteArray::number(elapsed.elapsed()));
    QCOMPARE(agent.frames(), 1);
}

// The boundary belongs to the time-out: 999 of 1000 ms is an early end, 1000 of 1000 ms a
// time-out. With noTimeout set the result stays 1 even after 50000 ms.
void tst_SSLClient::checkConnectError_data()
{
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("noTimeout");
    QTest::addColumn<int>("result");
    QTest::newRow("ended early") << 1000 << 999 << false << 1;
    QTest::newRow("ran the whole time-out") << 1000 << 1000 << false << 2;
    QTest::newRow("no time-out") << 0 << 50000 << true << 1;
}

void tst_SSLClient::checkConnectError()
{
    QFETCH(int, timeout);
    QFETCH(int, elapsed);
    QFETCH(bool, noTimeout);
    QFETCH(int, result);
    SSLClient client(AGENT_HOST, 50001, timeout);
    QCOMPARE(client.checkConnectError(timeout, elapsed, noTimeout), result);
}

// Needs no display, as this main creates a QCoreApplication.
QTEST_GUILESS_MAIN(tst_SSLClient)
#include "tst_sslclient.moc"
