// The console's own agent client against the real agent with the UPS
// simulator: through the request adapter over the local socket and over TLS,
// and through the TLS client on 127.0.0.1 with the agent's generated
// certificate pinned, a login with the default administrator and a UPS-list
// request get their replies, which are written back into the console's
// data-class table; an agent whose certificate is not trusted is refused.

#include "AgentFixture.h"
#include "ClientResultCodes.h"
#include "ConsoleLinkFrame.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"
#include "SSLClient.h"
#include "TrustedAgentCertificates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHostAddress>
#include <QTest>

#include <functional>

namespace {

// Fills the login entry as the console's login action does.
DataClass *loginEntry(DataClassController &table)
{
    DataClass *login = table.dataClassMap.value(QStringLiteral("DATA_ID_LOGIN"));
    CommandClass *command =
        login ? login->commandMap.value(QStringLiteral("LOGIN_AGENT")) : nullptr;
    if (command == nullptr)
        return nullptr;
    command->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = QStringLiteral("Admin");
    command->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] =
        QString::fromLatin1(QCryptographicHash::hash("admin", QCryptographicHash::Md5).toHex());
    return login;
}

// One exchange of a dictionary entry; the reply record's communication
// error, or -99 when the transport failed, -98 when the reply did not fit.
using Transport = std::function<int(const QVariantList &, QVariantList &)>;
int exchange(const Transport &send, DataClass *entry)
{
    QVariantList reply;
    if (send({QVariant::fromValue(ExternalCommunicationDataClass(*entry))}, reply) != 0 ||
        reply.size() != 1)
        return -99;
    const auto answer = reply.first().value<ExternalCommunicationDataClass>();
    if (answer.convertToDataClass(entry) != 0)
        return -98;
    return answer.getCommuError();
}

} // namespace

class TestConsoleAdapter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void adapterOverTheLocalSocket();
    void adapterOverTlsToTheAgentsAddress();
    void tlsClientWithThePinnedCertificate();
    void unknownCertificateIsRefused();

private:
    void loginAndReadUpsList(const Transport &send);
    void logout(const Transport &send);

    AgentFixture m_agent;
    DataClassController m_table;
    quint16 m_port = 0;
};

void TestConsoleAdapter::initTestCase()
{
    QVERIFY(m_agent.isValid());
    registerRecordMetaTypes();
    m_table.init();
    m_port = AgentFixture::freeTcpPort();
    QVERIFY(m_agent.writeConsoleSettings(m_port));
    QVERIFY(m_agent.startWithSimulator("on-line.scn"));

    // Trust the agent as an administrator would: its certificate, made at
    // its first start, copied into the console's trusted folder.
    QString certificate;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QDirIterator found(m_agent.root(), {"ConsoleServerCertificate.pem"}, QDir::Files,
                               QDirIterator::Subdirectories);
            if (found.hasNext())
                certificate = found.next();
            return !certificate.isEmpty();
        }(),
        10000);
    const QString trusted = TrustedAgentCertificates::folder();
    QVERIFY(QDir().mkpath(trusted));
    QVERIFY(QFile::copy(certificate, trusted + QStringLiteral("/agent.pem")));
}

void TestConsoleAdapter::cleanupTestCase()
{
    QCOMPARE(m_agent.stopAgent(), 0);
}

void TestConsoleAdapter::loginAndReadUpsList(const Transport &send)
{
    DataClass *login = loginEntry(m_table);
    QVERIFY(login);
    QCOMPARE(exchange(send, login), 0);
    QCOMPARE(login->commandMap.value(QStringLiteral("LOGIN_AGENT"))->result.toInt(), 0);

    DataClass *upsList = m_table.dataClassMap.value(QStringLiteral("DATA_ID_UPS_LIST"));
    QVERIFY(upsList);
    QTRY_VERIFY_WITH_TIMEOUT(exchange(send, upsList) == 0 &&
                                 !upsList->commandMap.value(QStringLiteral("GET_UPS_LIST"))
                                      ->listMap.value(QStringLiteral("ITEM_UPS_LIST"))
                                      .isEmpty(),
                             15000);
}

void TestConsoleAdapter::logout(const Transport &send)
{
    // Ends the logon at once, so that the next case's login is not refused
    // as a second console.
    DataClass *logout = m_table.dataClassMap.value(QStringLiteral("DATA_ID_LOGOUT"));
    QVERIFY(logout);
    QCOMPARE(exchange(send, logout), 0);
}

void TestConsoleAdapter::adapterOverTheLocalSocket()
{
    // Connect once, when the agent listens. Every connect opens a
    // connection, and the agent takes one console connection at a time: a
    // burst of connects (a retried connect in a QTRY expression, which is
    // evaluated several times) leaves the last one dropped by the agent, and
    // the first exchange then finds no connection.
    const QString socketPath = MAC_TEMPORARY() + LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath), 15000);
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 10000), 0);
    loginAndReadUpsList([&](const QVariantList &request, QVariantList &reply) {
        return adapter.dataToUIServer(0, request, reply);
    });
    logout([&](const QVariantList &request, QVariantList &reply) {
        return adapter.dataToUIServer(0, request, reply);
    });
    adapter.disconnectFromServer();
}

void TestConsoleAdapter::adapterOverTlsToTheAgentsAddress()
{
    // The console's own routing sends every loopback address over the local
    // link; written as an IPv4-mapped IPv6 address, 127.0.0.1 goes over TLS
    // through the same adapter, with the pinned certificate.
    {
        // The port counts, which the local link would not look at.
        ExternalCommClientAdpter nowhere;
        QVERIFY(nowhere.connectToServer(QStringLiteral("::ffff:127.0.0.1"),
                                        AgentFixture::freeTcpPort(), LOCAL_SOCK_SVR_NAME,
                                        5000) != 0);
    }
    ExternalCommClientAdpter adapter;
    QCOMPARE(adapter.connectToServer(QStringLiteral("::ffff:127.0.0.1"), m_port,
                                     LOCAL_SOCK_SVR_NAME, 10000),
             0);
    loginAndReadUpsList([&](const QVariantList &request, QVariantList &reply) {
        return adapter.dataToUIServer(0, request, reply);
    });
    logout([&](const QVariantList &request, QVariantList &reply) {
        return adapter.dataToUIServer(0, request, reply);
    });
    adapter.disconnectFromServer();
}

void TestConsoleAdapter::tlsClientWithThePinnedCertificate()
{
    SSLClient client(QHostAddress(QHostAddress::LocalHost), m_port, 10000);
    QCOMPARE(client.connectToServer(), 0);
    loginAndReadUpsList([&](const QVariantList &request, QVariantList &reply) {
        QVariant replyId;
        return client.sendRequest(0, request, &replyId, &reply);
    });
    logout([&](const QVariantList &request, QVariantList &reply) {
        QVariant replyId;
        return client.sendRequest(0, request, &replyId, &reply);
    });
    client.disconnetFromServer();
}

void TestConsoleAdapter::unknownCertificateIsRefused()
{
    // With the agent's certificate no longer trusted the handshake fails.
    const QString pinned = TrustedAgentCertificates::folder() + QStringLiteral("/agent.pem");
    QVERIFY(QFile::rename(pinned, pinned + QStringLiteral(".off")));
    SSLClient client(QHostAddress(QHostAddress::LocalHost), m_port, 5000);
    const int result = client.connectToServer();
    QVERIFY(QFile::rename(pinned + QStringLiteral(".off"), pinned));
    QCOMPARE(result, int(RETURN_ERR_UNTRUSTED_CERTIFICATE));
    QVERIFY(!client.refusedCertificate().isNull());
}

QTEST_GUILESS_MAIN(TestConsoleAdapter)
#include "tst_consoleadapter.moc"
