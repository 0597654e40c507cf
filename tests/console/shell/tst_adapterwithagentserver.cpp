/*
 * Sends a login and a UPS list request from the console's adapter over a local socket to an
 * agent-side server in the same process. AgentSide receives what the server thread emits, turns it
 * into bus texts, puts canned replies in and posts the resulting records back to the server. On
 * the console side exchange() wraps one dictionary entry in a record, sends it and writes the
 * answer into that same entry, where the test reads it. initTestCase() sets VYX_ROOT and registers
 * the record types before either side is built.
 */
#include "ConsoleLinkFrame.h"
#include "ConvertUIData.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "LocalServerControlThread.h"
#include "RecordMetaTypes.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <string>

namespace {

// What the agent's components answer on the bus, by command.
const std::map<std::string, std::string> BUS_REPLIES = {
    {"LOGIN_AGENT", "RES_LOGIN_AGENT{0}{\"admin\",\"\"}"},
    {"GET_UPS_LIST", "RES_GET_UPS_LIST{0}{\"SN1\",\"USB1\",\"Model A\",1,0}"
                     "{\"SN2\",\"/dev/ttyS0\",\"Model B\",0,2}"},
};

// The agent's local console server in its own thread, with the request
// conversion of the agent in place of its UI server: each request becomes bus
// texts, the canned bus replies become the reply records.
class AgentSide : public QObject
{
public:
    AgentSide()
    {
        server.initServer(LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME);
        // The thread object lives in the thread it runs, so calls queued to it execute there and
        // not in the test's thread.
        server.moveToThread(&server);
        // With this as context object, a request emitted from the server's thread is handled in
        // the test's thread, so convert and requests need no lock. It also means the test's event
        // loop must run while the adapter waits.
        connect(&server, &LocalServerControlThread::signalAcceptRequest, this,
                [this](QString key, QVariant id, QVariantList request, QHostAddress) {
                    CommunicationDataMap exchanges =
                        convert.convertToCommunicationDataList(request);
                    // Taken by reference, because the reply text must land in the map that is
                    // converted back below.
                    for (auto &entry : exchanges) {
                        requests << QString::fromStdString(entry.second.requestText);
                        const auto reply = BUS_REPLIES.find(entry.second.commandName);
                        if (reply != BUS_REPLIES.end())
                            entry.second.replyText = reply->second;
                    }
                    const QVariantList replies =
                        convert.convertToExternalCommunicationDataList(exchanges, request);
                    // The server belongs to another thread, so the response is queued to it. key
                    // and id go back as received, to tie the response to its request.
                    QMetaObject::invokeMethod(&server, "sendResponse", Qt::QueuedConnection,
                                              Q_ARG(QString, key), Q_ARG(QVariant, id),
                                              Q_ARG(QVariantList, replies));
                });
        server.start();
    }
    ~AgentSide() override
    {
        server.quit();
        // The thread has to end before the members are destroyed, since a running QThread must not
        // be deleted.
        server.wait(10000);
    }

    LocalServerControlThread server;
    ConvertUIData convert;
    QStringList requests;
};

// Sends one dictionary entry as the console's actions do and writes the
// reply back into it; the reply record's communication error, or -99 when
// the exchange failed.
int exchange(ExternalCommClientAdpter &adapter, DataClass *entry)
{
    const ExternalCommunicationDataClass record(*entry);
    QList<QVariant> reply;
    const int result = adapter.dataToUIServer(0, {QVariant::fromValue(record)}, reply);
    if (result != 0 || reply.size() != 1)
        return -99;
    const auto answer = reply.first().value<ExternalCommunicationDataClass>();
    // -98 separates a reply that arrived but could not be written into the entry from a failed
    // exchange.
    if (answer.convertToDataClass(entry) != 0)
        return -98;
    return answer.getCommuError();
}

} // namespace

class tst_AdapterWithAgentServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loginAndUpsListOverTheLocalServer();

private:
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
};

void tst_AdapterWithAgentServer::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_AdapterWithAgentServer::loginAndUpsListOverTheLocalServer()
{
    AgentSide agent;
    DataClassController table;
    table.init();

    ExternalCommClientAdpter adapter;
    // The server listens once its thread runs; a console retries as a user
    // would.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int result = adapter.connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 600000);
            // A failed attempt is taken down first, so the next retry does not meet a half-used
            // connection.
            if (result != 0)
                adapter.disconnectFromServer();
            return result;
        }(),
        0, 5000);

    DataClass *login = table.dataClassMap.value(QStringLiteral("DATA_ID_LOGIN"));
    QVERIFY(login);
    CommandClass *loginCommand = login->commandMap.value(QStringLiteral("LOGIN_AGENT"));
    QVERIFY(loginCommand);
    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = QStringLiteral("admin");
    loginCommand->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] =
        QString::fromLatin1(QCryptographicHash::hash("password", QCryptographicHash::Md5).toHex());
    QCOMPARE(exchange(adapter, login), 0);
    QCOMPARE(loginCommand->result.toInt(), 0);
    QVERIFY2(agent.requests.value(0).contains(QStringLiteral("LOGIN_AGENT")),
             qPrintable(agent.requests.value(0)));

    DataClass *upsList = table.dataClassMap.value(QStringLiteral("DATA_ID_UPS_LIST"));
    QVERIFY(upsList);
    QCOMPARE(exchange(adapter, upsList), 0);
    const CommandClass *listCommand = upsList->commandMap.value(QStringLiteral("GET_UPS_LIST"));
    QVERIFY(listCommand);
    const QList<QVariant> units = listCommand->listMap.value(QStringLiteral("ITEM_UPS_LIST"));
    QCOMPARE(units.size(), 2);
    // The second brace group of the canned reply, "SN2": its second field is the port and its
    // fifth, 2, the battery state.
    const CommandClass second = units.at(1).value<CommandClass>();
    QCOMPARE(second.itemMap.value(QStringLiteral("STRUCT_UPS_COMPORT")).toString(),
             QStringLiteral("/dev/ttyS0"));
    QCOMPARE(second.itemMap.value(QStringLiteral("STRUCT_BATTERY_STATE")).toInt(), 2);
    // One bus text for each of the two exchanges.
    QCOMPARE(agent.requests.size(), 2);

    adapter.disconnectFromServer();
    QList<QVariant> reply;
    // Once disconnected, even an empty request fails with 3.
    QCOMPARE(adapter.dataToUIServer(0, {}, reply), 3);
}

// Runs the test with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_AdapterWithAgentServer)
#include "tst_adapterwithagentserver.moc"
