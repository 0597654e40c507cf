// The real agent with the UPS simulator serves console-link clients: over
// its local socket and over TLS (its own generated certificate pinned) a
// console logs on with the default administrator, reads the UPS list and a
// UPS's status, changes the administrator information and reads it back,
// keeps the logon alive and logs out; meanwhile a second connection is
// refused without disturbing the logon.

#include "AgentFixture.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleRecordExchange.h"
#include "ConsoleTlsFixture.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordMetaTypes.h"

#include <QDirIterator>
#include <QLocalSocket>
#include <QSslSocket>
#include <QTest>

#include <memory>

using namespace ConsoleTlsFixture;

class TestConsoleServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void consoleSession_data();
    void consoleSession();

private:
    std::unique_ptr<QIODevice> connectConsoleLink(bool overTls);
    bool closedByAgent(QIODevice *link);

    AgentFixture m_agent;
    ConsoleRecordExchange m_console;
    quint16 m_port = 0;
    QString m_certificate;
};

void TestConsoleServer::initTestCase()
{
    QVERIFY(m_agent.isValid());
    registerRecordMetaTypes();
    m_console.init();
    m_port = freePort();
    // The console server listens on the loopback interface's address; a
    // stand-alone agent: nothing goes to the network.
    QVERIFY(m_agent.writeConsoleSettings(m_port));
    QVERIFY(m_agent.startWithSimulator("on-line.scn"));

    QTRY_VERIFY_WITH_TIMEOUT(
        !(m_certificate = m_agent.findFile("ConsoleServerCertificate.pem")).isEmpty(), 10000);
}

void TestConsoleServer::cleanupTestCase()
{
    QCOMPARE(m_agent.stopAgent(), 0);
}

std::unique_ptr<QIODevice> TestConsoleServer::connectConsoleLink(bool overTls)
{
    if (overTls)
        return ConsoleRecordExchange::connectTlsLink(m_port, m_certificate);
    auto socket = std::make_unique<QLocalSocket>();
    if (!ConsoleRecordExchange::connectLink(socket.get()))
        return nullptr;
    return socket;
}

bool TestConsoleServer::closedByAgent(QIODevice *link)
{
    if (auto *socket = qobject_cast<QAbstractSocket *>(link))
        return waitClosed(socket, 5000);
    auto *local = qobject_cast<QLocalSocket *>(link);
    if (local->state() == QLocalSocket::UnconnectedState)
        return true;
    return local->waitForDisconnected(5000) || local->state() == QLocalSocket::UnconnectedState;
}

void TestConsoleServer::consoleSession_data()
{
    QTest::addColumn<bool>("overTls");
    QTest::newRow("local socket") << false;
    QTest::newRow("tls on 127.0.0.1") << true;
}

void TestConsoleServer::consoleSession()
{
    QFETCH(bool, overTls);
    const QString admin = overTls ? QStringLiteral("Remote Ann") : QStringLiteral("Local Ann");

    std::unique_ptr<QIODevice> console = connectConsoleLink(overTls);
    QVERIFY(console);
    QList<ExternalCommunicationDataClass> reply = m_console.logOnReply(console.get());
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);

    // The UPS list names the simulated UPS once the agent has found it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            reply = m_console.exchange(console.get(), "DATA_ID_UPS_LIST");
            return reply.size() == 1 && reply.first().getCommuError() == 0 &&
                   !reply.first()
                        .commandClassMap()
                        .value("GET_UPS_LIST")
                        .listMap.value("ITEM_UPS_LIST")
                        .isEmpty();
        }(),
        20000);
    const CommandClass first = reply.first()
                                   .commandClassMap()
                                   .value("GET_UPS_LIST")
                                   .listMap.value("ITEM_UPS_LIST")
                                   .first()
                                   .value<CommandClass>();
    const QString upsId = first.itemMap.value("STRUCT_UPS_ID").toString();
    QVERIFY(!upsId.isEmpty());
    reply =
        m_console.exchange(console.get(), "DATA_ID_TOP_UPS_INFO", {}, {{"GET_UPS_STATUS", upsId}});
    QCOMPARE(reply.size(), 1);
    const CommandClass status = reply.first().commandClassMap().value("GET_UPS_STATUS");
    QCOMPARE(status.result.toInt(), 0);
    QVERIFY2(!status.itemMap.value("ITEM_UPS_INPUT_VOLTAGE").toString().isEmpty(),
             qPrintable(status.itemMap.value("ITEM_UPS_INPUT_VOLTAGE").toString()));

    // A second console meanwhile: its login and its other requests are
    // refused and it is closed; the first logon goes on.
    for (const QString &dataId :
         {QStringLiteral("DATA_ID_LOGIN"), QStringLiteral("DATA_ID_UPS_LIST")}) {
        std::unique_ptr<QIODevice> other = connectConsoleLink(overTls);
        QVERIFY(other);
        const QList<ExternalCommunicationDataClass> refused =
            m_console.exchange(other.get(), dataId,
                               {{"ITEM_LOGIN_ID", "Admin"},
                                {"ITEM_LOGIN_PASS", ConsoleRecordExchange::passwordHash("admin")}});
        QCOMPARE(refused.size(), 1);
        QCOMPARE(int(refused.first().getCommuError()), dataId == "DATA_ID_LOGIN" ? -5 : -2);
        QVERIFY(closedByAgent(other.get()));
    }

    reply = m_console.exchange(console.get(), "DATA_ID_SET_ADMIN_INFO",
                               {{"ITEM_SET_ADMIN_ADMINISTRATOR", admin},
                                {"ITEM_SET_ADMIN_LOCATION", "Room \"7\""},
                                {"ITEM_SET_ADMIN_TEL_NUMBER", "0123"}});
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);
    reply = m_console.exchange(console.get(), "DATA_ID_GET_ADMIN_INFO");
    QCOMPARE(reply.size(), 1);
    const CommandClass read = reply.first().commandClassMap().value("GET_ADMIN_INFO");
    QCOMPARE(read.itemMap.value("ITEM_GET_ADMIN_ADMINISTRATOR").toString(), admin);
    QCOMPARE(read.itemMap.value("ITEM_GET_ADMIN_LOCATION").toString(),
             QStringLiteral("Room \"7\""));

    reply = m_console.exchange(console.get(), "DATA_ID_KEEP_ALIVE");
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);

    reply = m_console.exchange(console.get(), "DATA_ID_LOGOUT");
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), 0);
    // Logged out: the next request is answered so and the link is closed.
    reply = m_console.exchange(console.get(), "DATA_ID_UPS_LIST");
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply.first().getCommuError()), -2);
    QVERIFY(closedByAgent(console.get()));
}

QTEST_GUILESS_MAIN(TestConsoleServer)
#include "tst_consoleserver.moc"
