// The UPS screens' actions against the real agent and the UPS simulator over
// the console's own request adapter: the buzzer test and the self test reach
// the UPS, and a battery date set on the UPS setting screen is written to the
// UPS and read back from it.

#include "AbstractAppData.h"
#include "AgentFixture.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"
#include "UpsScreenTestController.h"

#include <QCryptographicHash>
#include <QTest>

// Both cases share one agent, one connection and one logon. Qt Test calls initTestCase first and
// skips the cases if it fails, so they can rely on m_upsId and m_controller being set.
class tst_UpsActionsWithAgent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void buzzerTestAndSelfTestReachTheUps();
    void batteryDatesAreWrittenAndReadBack();

private:
    // One dictionary entry there and back; the communication error, or -99.
    int exchange(DataClass *entry);
    bool run(const char *action, const QString &data, const char *screen);
    CommandClass *command(const char *entry, const char *name);
    bool simulatorReported(const QString &line);

    AgentFixture m_agent;
    DataClassController m_table;
    ExternalCommClientAdpter m_adapter;
    UpsScreenTestController *m_controller = nullptr;
    QString m_upsId;
};

void tst_UpsActionsWithAgent::initTestCase()
{
    QVERIFY(m_agent.isValid());
    registerRecordMetaTypes();
    m_table.init();
    QVERIFY(m_agent.writeConsoleSettings(AgentFixture::freeTcpPort(),
                                         {{"IS_BLOCK_REMOTE_ACCESS", "1"}}));
    QVERIFY(m_agent.startWithSimulator("on-line.scn"));

    // The connection is tried again until it gives 0. A failed try is closed first, so the next
    // one starts disconnected. The macro can evaluate the lambda again after a success, so
    // connecting on an open connection has to give 0 too.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int result = m_adapter.connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 30000);
            if (result != 0)
                m_adapter.disconnectFromServer();
            return result;
        }(),
        0, 20000);

    // The default administrator logs on, as the login dialog sends it.
    CommandClass *login = command("DATA_ID_LOGIN", "LOGIN_AGENT");
    QVERIFY(login);
    login->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = QStringLiteral("Admin");
    // The password item carries the MD5 digest of the password as 32 lower-case hex digits, not
    // the password itself.
    login->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] =
        QString::fromLatin1(QCryptographicHash::hash("admin", QCryptographicHash::Md5).toHex());
    // The first check is for the exchange and the second for the command's own result. The login
    // pointer is read again afterwards, so the test relies on the reply being written into the
    // same table object.
    QCOMPARE(exchange(m_table.dataClassMap.value(QStringLiteral("DATA_ID_LOGIN"))), 0);
    QCOMPARE(login->result.toInt(), 0);

    // The simulated UPS, once the agent has found it.
    DataClass *list = m_table.dataClassMap.value(QStringLiteral("DATA_ID_UPS_LIST"));
    // An answer without error but with an empty list counts as not ready and is asked for again.
    // The exchange has to stand first, because the list is read from what it has just stored.
    QTRY_VERIFY_WITH_TIMEOUT(exchange(list) == 0 &&
                                 !command("DATA_ID_UPS_LIST", "GET_UPS_LIST")
                                      ->listMap.value(QStringLiteral("ITEM_UPS_LIST"))
                                      .isEmpty(),
                             30000);
    // Kept as a copy, because the list it comes from is a temporary that ends with this statement.
    const CommandClass first = command("DATA_ID_UPS_LIST", "GET_UPS_LIST")
                                   ->listMap.value(QStringLiteral("ITEM_UPS_LIST"))
                                   .first()
                                   .value<CommandClass>();
    m_upsId = first.itemMap.value(QStringLiteral("STRUCT_UPS_ID")).toString();
    QVERIFY(!m_upsId.isEmpty());
    m_controller = new UpsScreenTestController(&m_table, &m_adapter);
}

void tst_UpsActionsWithAgent::cleanupTestCase()
{
    // The controller was built over the adapter and the table, so it goes before the connection
    // closes. If initTestCase stopped early it is still null, which delete accepts.
    delete m_controller;
    m_adapter.disconnectFromServer();
    QCOMPARE(m_agent.stopAgent(), 0);
}

int tst_UpsActionsWithAgent::exchange(DataClass *entry)
{
    QList<QVariant> reply;
    // The null test has to come first, since the next operand dereferences the entry. A failed
    // send or a reply count other than one also gives -99, and the entry then stays as it was.
    if (!entry ||
        m_adapter.dataToUIServer(0, {QVariant::fromValue(ExternalCommunicationDataClass(*entry))},
                                 reply) != 0 ||
        reply.size() != 1)
        return -99;
    const auto answer = reply.first().value<ExternalCommunicationDataClass>();
    // The reply is written into the entry before the error is returned, so the entry changes even
    // when the error is not 0.
    answer.convertToDataClass(entry);
    return answer.getCommuError();
}

// The payload lives on this stack frame, so it is good only for the length of the call. The cases
// compare the view straight after run, which means an action has to finish inside it.
bool tst_UpsActionsWithAgent::run(const char *action, const QString &data, const char *screen)
{
    EventData event;
    event.target = QLatin1String(screen);
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), AppEventNames::EVT_ID_RUN,
                                                   &payload, QLatin1String("tst"), m_controller);
}

// Returns the table's own object, so items set through it go out with the next exchange. An
// unknown entry or command gives null.
CommandClass *tst_UpsActionsWithAgent::command(const char *entry, const char *name)
{
    DataClass *found = m_table.dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

bool tst_UpsActionsWithAgent::simulatorReported(const QString &line)
{
    m_agent.pollSimulator();
    return m_agent.simulatorLines().contains(line);
}

void tst_UpsActionsWithAgent::buzzerTestAndSelfTestReachTheUps()
{
    m_controller->view.clear();
    QVERIFY(run("ACT_MANUAL_OPERATE_BUZZER_TEST", m_upsId, "SCREEN_ID_MANUAL_OPERATE"));
    // A true result from run only tells how the console's side ended; the simulator's line shows
    // that the order arrived, and it may come later.
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("ORDER Bt")), 20000);

    QVERIFY(run("ACT_MANUAL_OPERATE_EXEC_SELF_TEST", m_upsId, "SCREEN_ID_MANUAL_OPERATE"));
    QTRY_VERIFY_WITH_TIMEOUT(simulatorReported(QStringLiteral("ORDER T")), 20000);
    QCOMPARE(command("DATA_ID_EXEC_SELF_TEST", "EXEC_SELF_TEST")
                 ->itemMap.value(QStringLiteral("ITEM_MANUAL_OPERATE_SELF_TEST"))
                 .toInt(),
             0);
    // The buzzer sounds at the UPS; the console acknowledges the order.
    QCOMPARE(m_controller->view, (QStringList{"TOAST 7", "CHANGE SCREEN_ID_MANUAL_OPERATE"}));

    // A UPS the agent does not have: refused, and told as a refusal.
    m_controller->view.clear();
    QVERIFY(!run("ACT_MANUAL_OPERATE_BUZZER_TEST", QStringLiteral("NO-SUCH-UPS"),
                 "SCREEN_ID_MANUAL_OPERATE"));
    QCOMPARE(m_controller->view, QStringList{"ERRORPOPUP 999"});
}

void tst_UpsActionsWithAgent::batteryDatesAreWrittenAndReadBack()
{
    CommandClass *local = command("DATA_LOCAL_ID_UPS_SETTING", "UPS_SETTING_LOCALDATA");
    QVERIFY(local);
    local->itemMap[QStringLiteral("ITEM_UPS_SETTING_LOCALDATA_USE_START_DATE")] =
        QStringLiteral("2026-01-15");
    local->itemMap[QStringLiteral("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_DATE")] =
        QStringLiteral("2026-03-01");
    local->itemMap[QStringLiteral("ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_NEXT_DATE")] =
        QStringLiteral("2030-03-01");
    m_controller->view.clear();
    QVERIFY(run("ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY", m_upsId, "SCREEN_ID_UPS_SETTING"));
    QCOMPARE(m_controller->view, QStringList({"CHANGE SCREEN_ID_UPS_SETTING", "TOAST 0"}));

    // Read back through the agent...
    const CommandClass *read =
        command("DATA_ID_GET_BATTERY_CHANGE_DATE", "GET_BATTERY_CHANGE_INFO");
    // No request is made here: the apply action has already read the dates again, and its reply is
    // in the table.
    QCOMPARE(
        read->itemMap.value(QStringLiteral("ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE")).toString(),
        QStringLiteral("2026-03-01"));
    QCOMPARE(read->itemMap.value(QStringLiteral("ITEM_UPS_SETTING_USE_START_DATE")).toString(),
             QStringLiteral("2026-01-15"));

    // ...and it is the UPS that holds it: its own reading of the date.
    CommandClass *raw = command("DATA_ID_SEND_UPS_RAW_COMMAND", "SEND_UPS_RAW_COMMAND");
    QVERIFY(raw);
    raw->argument1 = m_upsId;
    raw->argument2 = QStringLiteral("BRR");
    QCOMPARE(exchange(m_table.dataClassMap.value(QStringLiteral("DATA_ID_SEND_UPS_RAW_COMMAND"))),
             0);
    // The UPS gives the date as eight digits, so 2026-03-01 from the screen has to read 20260301
    // here.
    QCOMPARE(raw->itemMap.value(QStringLiteral("ITEM_COMMAND_SEND_RAW")).toString(),
             QStringLiteral("20260301"));
}

QTEST_MAIN(tst_UpsActionsWithAgent)
#include "tst_upsactionswithagent.moc"
