/*
 * Drives the manual operation, UPS setting and start-up setting actions through the console's
 * adapter and a local socket, and checks what leaves for the agent and what the screen is told.
 * AgentSide answers at the other end: it turns each request into bus texts, records them and
 * replies from the case's own texts or a table of ordinary ones. A case fills in the items a
 * screen would have filled, runs an action, then compares the requests, the view and the items the
 * replies left. The agent and the connection last for the whole run, while the table and the
 * controller are new for each case. Replies have to be set before the action runs, because they
 * are looked up on the server's thread.
 */
#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppActionFactory.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConsoleTransfer.h"
#include "ConvertUIData.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "InterfaceAppController.h"
#include "LocalIpcNames.h"
#include "LocalServerControlThread.h"
#include "RecordMetaTypes.h"
#include "UpsScreenTestController.h"
#include "upssetting/UpsSettingBatteryChangeDateApplyAction.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <string>

namespace {

// The agent's local console server with the agent's own request conversion in
// place of its UI server: every request becomes bus texts, which are recorded
// as "destination inner-command", and the canned bus replies of the test
// become the reply records.
class AgentSide : public QObject
{
public:
    AgentSide()
    {
        server.initServer(LOCAL_SERVER_NAME + LOCAL_SOCK_SVR_NAME);
        // A QThread object belongs to the thread that created it. Moved to itself, its slots and
        // queued calls run in its own event loop, which the queued sendResponse below depends on.
        // The move has to be made from the creating thread, so it stands before start.
        server.moveToThread(&server);
        // Answered on the server's thread, so a console wait ends as soon as
        // the reply is written; only a case that acts while the console
        // waits goes over to the test's thread.
        connect(
            &server, &LocalServerControlThread::signalAcceptRequest, &server,
            [this](QString key, QVariant id, QVariantList request, QHostAddress) {
                // One console request can hold several commands. Each becomes an entry of this map
                // with its own bus text and gets its own reply text, so a single answer can mix
                // successes and refusals.
                CommunicationDataMap exchanges = convert.convertToCommunicationDataList(request);
                for (auto &entry : exchanges) {
                    ConsoleTransfer transfer;
                    const std::string &text = entry.second.requestText;
                    // The list of requests is touched from two threads. The lock is taken anew for
                    // each entry and covers both the recording and the reply lookup.
                    QMutexLocker locker(&mutex);
                    // A text that parses is recorded in short form, such as UPSController
                    // EXEC_SELF_TEST("SN1"). One that does not is recorded whole, so it shows up
                    // as a difference when the case compares its list.
                    if (readConsoleTransfer(text, &transfer))
                        requests << QString::fromStdString(transfer.destination + " " +
                                                           transfer.innerCommand);
                    else
                        requests << QString::fromStdString(text);
                    entry.second.replyText = replyTo(entry.second.commandName);
                }
                // Built only after the loop, since it needs the reply text of every entry; the
                // original request goes in as well.
                const QVariantList answer =
                    convert.convertToExternalCommunicationDataList(exchanges, request);
                // Captures key, id and answer by value, because it may run after this handler has
                // returned. The queued call takes sendResponse back to the server's thread
                // whichever thread calls reply. The slot is found by name at run time, so its name
                // and argument types have to match exactly.
                auto reply = [this, key, id, answer] {
                    QMetaObject::invokeMethod(&server, "sendResponse", Qt::QueuedConnection,
                                              Q_ARG(QString, key), Q_ARG(QVariant, id),
                                              Q_ARG(QVariantList, answer));
                };
                std::function<void()> hook;
                {
                    QMutexLocker locker(&mutex);
                    // The hook is taken out under the lock and cleared, so it serves one request
                    // only and later ones are answered at once. A moved-from std::function has no
                    // defined content, hence the explicit null.
                    hook = std::move(whileWaiting);
                    whileWaiting = nullptr;
                }
                // The usual path: the answer is queued without the test's thread taking any part.
                if (!hook) {
                    reply();
                    return;
                }
                // Posted to this object, which lives in the test's thread, so the hook runs when
                // the waiting console action processes events there. The reply goes out only after
                // the hook returns, which keeps the console waiting for as long as the hook works.
                QMetaObject::invokeMethod(
                    this,
                    [hook, reply] {
                        hook();
                        reply();
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        server.start();
    }
    ~AgentSide() override
    {
        // The thread has to end before the members go, because its handler uses the converter, the
        // mutex and the lists. The wait is limited to 10 seconds.
        server.quit();
        server.wait(10000);
    }

    // The test's reply, else a UPS's ordinary one, else the bare result 0.
    std::string replyTo(const std::string &command) const
    {
        // Built once, on the first call. A reply is RES_ and the command name, the result in the
        // first braces and the data in the braces after it. In the reboot reply {0}{1,90,30} the
        // result is 0, and the 90 ends up in the delay time item.
        static const std::map<std::string, std::string> ordinary = {
            {"GET_UPS_LIST", "RES_GET_UPS_LIST{0}{\"SN1\",\"COM1\",\"Model A\",0,0}"},
            {"GET_ENABLED_UPS_BUZZER", "RES_GET_ENABLED_UPS_BUZZER{0}{\"012\"}{2}"},
            {"GET_OUTPUT_B_STATE", "RES_GET_OUTPUT_B_STATE{0}{0}"},
            {"GET_OUTPUT_C_STATE", "RES_GET_OUTPUT_C_STATE{0}{0}"},
            {"GET_SELF_TEST_RESULT", "RES_GET_SELF_TEST_RESULT{0}{0,\"2020-01-01 10:00:00\"}"},
            {"GET_AUTO_BATTERY_TEST_GRAYOUT", "RES_GET_AUTO_BATTERY_TEST_GRAYOUT{0}{1}"},
            {"GET_UPS_SENSITIVITY_LIST", "RES_GET_UPS_SENSITIVITY_LIST{0}{\"100,120\",\"1,2\"}"},
            {"GET_AUTO_BATTERY_TEST", "RES_GET_AUTO_BATTERY_TEST{0}{1}"},
            {"GET_SELECTED_SENSITIVITY", "RES_GET_SELECTED_SENSITIVITY{0}{120,2}"},
            {"GET_BATTERY_CHANGE_INFO", "RES_GET_BATTERY_CHANGE_INFO{0}{\"20200101\","
                                        "\"20210202\",\"20210202\",\"20240202\"}"},
            {"GET_UPS_REBOOT_INFO", "RES_GET_UPS_REBOOT_INFO{0}{1,90,30}"},
            {"GET_UPS_OUTPUT_DELAY_TIME_INFO", "RES_GET_UPS_OUTPUT_DELAY_TIME_INFO{0}{1,0,10,20}"},
            {"GET_UPS_COLD_START_INFO", "RES_GET_UPS_COLD_START_INFO{0}{1}"},
            {"GET_UPS_OUTPUT_DELAY_TIME_LIST",
             "RES_GET_UPS_OUTPUT_DELAY_TIME_LIST{0}{0,10}{0,10,20}{0,20}"},
            {"GET_UPS_REBOOT_GRAYOUT", "RES_GET_UPS_REBOOT_GRAYOUT{0}{1,1,1}"},
            {"GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT",
             "RES_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT{0}{1,1,0}"},
            {"GET_UPS_COLD_START_GRAYOUT", "RES_GET_UPS_COLD_START_GRAYOUT{0}{1}"},
        };
        // The method is const, so both maps give const iterators and one variable can serve for
        // both searches.
        auto found = replies.find(command);
        if (found != replies.end())
            return found->second;
        found = ordinary.find(command);
        // A command in neither map succeeds without data: SET_UPS_REBOOT_INFO gets
        // RES_SET_UPS_REBOOT_INFO{0}. Cases that set no reply for an order depend on this.
        return found != ordinary.end() ? found->second : "RES_" + command + "{0}";
    }

    QStringList taken()
    {
        QMutexLocker locker(&mutex);
        return requests;
    }

    LocalServerControlThread server;
    ConvertUIData convert;
    QMutex mutex;
    QStringList requests;
    // Bus replies by command, in place of the ordinary ones.
    std::map<std::string, std::string> replies;
    // Runs once, on the test's thread, while the console waits for the reply to its next request.
    std::function<void()> whileWaiting;
};

} // namespace

// Qt Test calls init and cleanup around each data row, not just around each function, so no row
// sees the items or messages of another. A slot ending in _data supplies the rows for the function
// it is named after.
class tst_UpsScreenActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void manualOperateUpsSelect_data();
    void manualOperateUpsSelect();
    void manualOperateDisplayAndRefresh();
    void outletOrders_data();
    void outletOrders();
    void selfTestAndBuzzer_data();
    void selfTestAndBuzzer();
    void immediateShutdown_data();
    void immediateShutdown();
    void immediateShutdownAfterAFailedUpsCheck();

    void upsSettingSelect_data();
    void upsSettingSelect();
    void upsSettingRefreshWithoutUps();
    void upsSettingApply_data();
    void upsSettingApply();
    void upsSettingCancelSendsNothing();
    void agentDates_data();
    void agentDates();

    void startupReadings_data();
    void startupReadings();
    void startupApply_data();
    void startupApply();

    void busyAdapterSendsNothing_data();
    void busyAdapterSendsNothing();
    void otherEventIdsAreIgnored();

private:
    // The defaults fit the manual operation screen and an ordinary run event. The settings cases
    // pass their own screen, and otherEventIdsAreIgnored its own event id.
    bool run(const char *action, const QString &data,
             const QString &screen = QStringLiteral("SCREEN_ID_MANUAL_OPERATE"),
             QLatin1String eventId = AppEventNames::EVT_ID_RUN);
    CommandClass *command(const char *entry, const char *name);
    QVariant item(const char *entry, const char *name, const char *item);
    void setItem(const char *entry, const char *name, const char *item, const QVariant &value);

    // Qt replaces the X's with random characters and deletes the directory along with this object,
    // which is after cleanupTestCase has stopped the agent side.
    QTemporaryDir root{QStringLiteral("/tmp/vu-XXXXXX")};
    // The agent and the adapter are made in initTestCase and last for the whole run. The table and
    // the controller are made in init and deleted in cleanup.
    AgentSide *agent = nullptr;
    DataClassController *table = nullptr;
    ExternalCommClientAdpter *adapter = nullptr;
    UpsScreenTestController *controller = nullptr;
};

void tst_UpsScreenActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before the agent side and the adapter are made, so that neither can meet an earlier
    // value of the variable.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
    // One agent and one connection for all cases, as a logged-on console has.
    agent = new AgentSide;
    adapter = new ExternalCommClientAdpter;
    // Tried for up to 10 seconds. Each failed try is disconnected again, so that the next one does
    // not start from a half-open connection.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int result = adapter->connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 600000);
            if (result != 0)
                adapter->disconnectFromServer();
            return result;
        }(),
        0, 10000);
}

void tst_UpsScreenActions::cleanupTestCase()
{
    // The console's end closes first, while the server's thread is still running; deleting the
    // agent then stops that thread.
    adapter->disconnectFromServer();
    delete adapter;
    delete agent;
}

void tst_UpsScreenActions::init()
{
    // The agent outlives the case, so its state is emptied by hand. A hook has to go too, since a
    // case whose action sends nothing would leave it waiting for the next case's first request.
    agent->requests.clear();
    agent->replies.clear();
    agent->whileWaiting = nullptr;
    table = new DataClassController;
    // The table is initialised before the controller gets it, as the actions look up their entries
    // there by name.
    table->init();
    controller = new UpsScreenTestController(table, adapter);
}

void tst_UpsScreenActions::cleanup()
{
    // The controller holds pointers to the table and the adapter, so it is deleted before the
    // table.
    delete controller;
    delete table;
}

// Packs the screen as the target and the data, mostly a UPS id, as the value of an event, and
// sends it to the controller under the action's name. The payload is a local object, so the action
// must be done with it on return. The result is what the cases compare as success or refusal.
bool tst_UpsScreenActions::run(const char *action, const QString &data, const QString &screen,
                               QLatin1String eventId)
{
    EventData event;
    event.target = screen;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), eventId, &payload,
                                                   QLatin1String("tst"), controller);
}

// The pointer leads into the current case's table and is dead after cleanup. Null stands for an
// unknown entry as well as for an unknown command.
CommandClass *tst_UpsScreenActions::command(const char *entry, const char *name)
{
    DataClass *found = table->dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

// A missing command and a missing item both give an invalid QVariant, which reads as 0 or as an
// empty string. Expected values such as -1, 99 or 120 can therefore come only from something
// stored.
QVariant tst_UpsScreenActions::item(const char *entry, const char *name, const char *itemName)
{
    CommandClass *found = command(entry, name);
    return found ? found->itemMap.value(QLatin1String(itemName)) : QVariant();
}

void tst_UpsScreenActions::setItem(const char *entry, const char *name, const char *itemName,
                                   const QVariant &value)
{
    CommandClass *found = command(entry, name);
    // A failed QVERIFY returns from this helper only. The case is marked as failed but runs on to
    // its next statement.
    QVERIFY(found);
    // The index operator adds the item if the command does not have it yet, so a misspelt item
    // name is not reported here.
    found->itemMap[QLatin1String(itemName)] = value;
}

using Replies = std::map<std::string, std::string>;
// Needed for a test data column of this type. The alias is needed as well, because the comma in
// the map's template arguments would split the macro's argument in two.
Q_DECLARE_METATYPE(Replies)

// ---- manual operation ------------------------------------------------------

void tst_UpsScreenActions::manualOperateUpsSelect_data()
{
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<int>("outletC");

    // The first braces hold the result and the second the outlet's state, so {0}{1} has to leave 1
    // in the item. The ordinary reply has state 0, so a 1 also shows that the case's own reply was
    // used.
    QTest::newRow("all answered") << Replies{{"GET_OUTPUT_C_STATE", "RES_GET_OUTPUT_C_STATE{0}{1}"}}
                                  << QStringList{"CHANGE SCREEN_ID_MANUAL_OPERATE"} << 1;
    // A refused buzzer read is told once; the outlets are still read.
    QTest::newRow("buzzer refused")
        << Replies{{"GET_ENABLED_UPS_BUZZER", "RES_GET_ENABLED_UPS_BUZZER{-1}{\"\"}{0}"},
                   {"GET_OUTPUT_C_STATE", "RES_GET_OUTPUT_C_STATE{0}{0}"}}
        << QStringList{"ERRORPOPUP 999", "CHANGE SCREEN_ID_MANUAL_OPERATE"} << 0;
    // An outlet the agent cannot report reads -1, silently.
    QTest::newRow("outlet C unknown")
        << Replies{{"GET_OUTPUT_C_STATE", "RES_GET_OUTPUT_C_STATE{-1}"}}
        << QStringList{"CHANGE SCREEN_ID_MANUAL_OPERATE"} << -1;
}

void tst_UpsScreenActions::manualOperateUpsSelect()
{
    QFETCH(Replies, replies);
    QFETCH(QStringList, view);
    QFETCH(int, outletC);
    agent->replies = replies;
    // The return value is not compared here; the requests, the view and the item decide.
    run("ACT_MANUAL_OPERATE_UPS_SELECT", QStringLiteral("SN1"));
    // One list serves all rows, because a refused read does not cut the series short. The order is
    // part of the check.
    QCOMPARE(agent->requests, QStringList({"UPSController GET_ENABLED_UPS_BUZZER(\"SN1\")",
                                           "UPSController GET_OUTPUT_B_STATE(\"SN1\")",
                                           "UPSController GET_OUTPUT_C_STATE(\"SN1\")"}));
    QCOMPARE(controller->view, view);
    QCOMPARE(
        item("DATA_ID_GET_OUTPUT_C_STATE", "GET_OUTPUT_C_STATE", "ITEM_OUTPUT_C_STATE").toInt(),
        outletC);
}

// Three stages share one table and one controller: a refresh with no UPS chosen, the opening of
// the screen, and a refresh with a UPS chosen. Since init does not run between them, the requests
// and the view are cleared by hand before the last stage.
void tst_UpsScreenActions::manualOperateDisplayAndRefresh()
{
    // Before any choice the refresh has nothing to follow.
    QVERIFY(!run("ACT_MANUAL_OPERATE_UPDATE_DSP", QString()));
    // An empty id has to count as no choice, just like the item's state in a new table.
    setItem("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO", "MANUAL_OPERATE_UPS_SELECT_LOCALDATA",
            "ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", QString());
    QVERIFY(!run("ACT_MANUAL_OPERATE_UPDATE_DSP", QString()));
    QVERIFY(agent->requests.isEmpty());
    QVERIFY(controller->view.isEmpty());

    // Opening: the UPS list, then the result of the UPS chosen (none yet: "0").
    agent->replies = {{"GET_SELF_TEST_RESULT", "RES_GET_SELF_TEST_RESULT{-1}"}};
    // The choice is stored as the number 0 here and still goes out as the quoted text "0".
    setItem("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO", "MANUAL_OPERATE_UPS_SELECT_LOCALDATA",
            "ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", 0);
    run("ACT_MANUAL_OPERATE_DSP", QString());
    QCOMPARE(agent->requests, QStringList({"UPSController GET_UPS_LIST",
                                           "UPSController GET_SELF_TEST_RESULT(\"0\")"}));
    QCOMPARE(controller->view, QStringList{"CHANGE SCREEN_ID_MANUAL_OPERATE"});
    // A bare -1 without data leaves 99 in the result item. It is not told as an error: the view
    // above has the screen change and no popup.
    QCOMPARE(item("DATA_ID_GET_RESULT_SELF_TEST", "GET_SELF_TEST_RESULT",
                  "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST")
                 .toInt(),
             99);

    // The refresh: the result of the chosen UPS, the list, then redraw.
    agent->requests.clear();
    controller->view.clear();
    agent->replies = {{"GET_SELF_TEST_RESULT", "RES_GET_SELF_TEST_RESULT{0}{1,\"\"}"}};
    setItem("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO", "MANUAL_OPERATE_UPS_SELECT_LOCALDATA",
            "ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", QStringLiteral("SN1"));
    QVERIFY(run("ACT_MANUAL_OPERATE_UPDATE_DSP", QString()));
    // The refresh asks in the opposite order to the opening, the result first and then the list,
    // and it adds a REFLECT line to the view.
    QCOMPARE(agent->requests, QStringList({"UPSController GET_SELF_TEST_RESULT(\"SN1\")",
                                           "UPSController GET_UPS_LIST"}));
    QCOMPARE(controller->view,
             QStringList({"CHANGE SCREEN_ID_MANUAL_OPERATE", "REFLECT SCREEN_ID_MANUAL_OPERATE"}));
    QCOMPARE(item("DATA_ID_GET_RESULT_SELF_TEST", "GET_SELF_TEST_RESULT",
                  "ITEM_MANUAL_OPERATE_RESULT_SELF_TEST")
                 .toInt(),
             1);
}

void tst_UpsScreenActions::outletOrders_data()
{
    // The order and state columns hold command names. The reply column holds just the braces, and
    // the test puts the RES_ prefix and the order's name in front.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("carriedOut");

    QTest::newRow("B start") << "ACT_MANUAL_OPERATE_OUTPUT_B_STERT"
                             << "START_OUTPUT_B_CONTROL"
                             << "GET_OUTPUT_B_STATE"
                             << "{0}" << true;
    QTest::newRow("B stop") << "ACT_MANUAL_OPERATE_OUTPUT_B_STOP"
                            << "STOP_OUTPUT_B_CONTROL"
                            << "GET_OUTPUT_B_STATE"
                            << "{0}" << true;
    QTest::newRow("C start refused") << "ACT_MANUAL_OPERATE_OUTPUT_C_STERT"
                                     << "START_OUTPUT_C_CONTROL"
                                     << "GET_OUTPUT_C_STATE"
                                     << "{-1}" << false;
    QTest::newRow("C stop") << "ACT_MANUAL_OPERATE_OUTPUT_C_STOP"
                            << "STOP_OUTPUT_C_CONTROL"
                            << "GET_OUTPUT_C_STATE"
                            << "{0}" << true;
}

void tst_UpsScreenActions::outletOrders()
{
    QFETCH(QString, action);
    QFETCH(QString, order);
    QFETCH(QString, state);
    QFETCH(QString, reply);
    QFETCH(bool, carriedOut);
    // For the refused row this gives RES_START_OUTPUT_C_CONTROL{-1} for the order, while the state
    // read still succeeds with {0}{0}.
    agent->replies = {{order.toStdString(), ("RES_" + order + reply).toStdString()},
                      {state.toStdString(), ("RES_" + state + "{0}{0}").toStdString()}};
    // The temporary byte array lives until the end of the full expression, so the character
    // pointer stays good for the whole call.
    QCOMPARE(run(action.toLatin1().constData(), QStringLiteral("SN2")), carriedOut);
    // The outlet's state is read again, so the buttons follow the UPS.
    QCOMPARE(agent->requests, QStringList({"UPSController " + order + "(\"SN2\")",
                                           "UPSController " + state + "(\"SN2\")"}));
    // The redraw comes in every row. A refusal only puts its popup in front, so the popup is shown
    // before the state is drawn again.
    QStringList view{"CHANGE SCREEN_ID_MANUAL_OPERATE"};
    if (!carriedOut)
        view.prepend("ERRORPOPUP 999");
    QCOMPARE(controller->view, view);
}

void tst_UpsScreenActions::selfTestAndBuzzer_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("view");

    // A self test that starts gives no toast, only the redraw.
    const QStringList redraw{"CHANGE SCREEN_ID_MANUAL_OPERATE"};
    QTest::newRow("self test started") << "ACT_MANUAL_OPERATE_EXEC_SELF_TEST"
                                       << "RES_EXEC_SELF_TEST{0}"
                                       << "UPSController EXEC_SELF_TEST(\"SN1\")" << true << redraw;
    QTest::newRow("self test refused")
        << "ACT_MANUAL_OPERATE_EXEC_SELF_TEST"
        << "RES_EXEC_SELF_TEST{-1}"
        << "UPSController EXEC_SELF_TEST(\"SN1\")" << false
        << QStringList{"ERRORPOPUP 999", "CHANGE SCREEN_ID_MANUAL_OPERATE"};
    // The buzzer test is the one action here that does not redraw: success is only a toast and
    // refusal only a popup.
    QTest::newRow("buzzer test") << "ACT_MANUAL_OPERATE_BUZZER_TEST"
                                 << "RES_EXEC_BUZZER_TEST{0}"
                                 << "UPSController EXEC_BUZZER_TEST(\"SN1\")" << true
                                 << QStringList{"TOAST 7"};
    QTest::newRow("buzzer test refused")
        << "ACT_MANUAL_OPERATE_BUZZER_TEST"
        << "RES_EXEC_BUZZER_TEST{-1}"
        << "UPSController EXEC_BUZZER_TEST(\"SN1\")" << false << QStringList{"ERRORPOPUP 999"};
    // The UPS id goes first whatever the screen left in the port item.
    QTest::newRow("buzzer setting") << "ACT_MANUAL_OPERATE_SET_BUZZER"
                                    << "RES_SET_BUZZER{0}"
                                    << "UPSController SET_BUZZER(\"SN1\",2)" << true << redraw;
    // A result of -2 is told in the same way as -1, with popup 999. The next row's -7 has a
    // message of its own, popup 16.
    QTest::newRow("buzzer setting refused")
        << "ACT_MANUAL_OPERATE_SET_BUZZER"
        << "RES_SET_BUZZER{-2}"
        << "UPSController SET_BUZZER(\"SN1\",2)" << false
        << QStringList{"ERRORPOPUP 999", "CHANGE SCREEN_ID_MANUAL_OPERATE"};
    // "The settings could not be saved."
    QTest::newRow("buzzer setting not saved")
        << "ACT_MANUAL_OPERATE_SET_BUZZER"
        << "RES_SET_BUZZER{-7}"
        << "UPSController SET_BUZZER(\"SN1\",2)" << false
        << QStringList{"ERRORPOPUP 16", "CHANGE SCREEN_ID_MANUAL_OPERATE"};
}

void tst_UpsScreenActions::selfTestAndBuzzer()
{
    QFETCH(QString, action);
    QFETCH(QString, reply);
    QFETCH(QString, request);
    QFETCH(bool, result);
    QFETCH(QStringList, view);
    // Takes the command name out of the reply. In RES_SET_BUZZER{-7} the brace is at index 14, so
    // ten characters are taken from index 4, which gives SET_BUZZER.
    const QString name = reply.mid(4, reply.indexOf('{') - 4);
    agent->replies = {{name.toStdString(), reply.toStdString()}};
    // The port items get SN9 while the action runs for SN1, so a request built from the screen's
    // leftovers would not match. The items are set in every row, though the self test does not use
    // them.
    setItem("DATA_ID_EXEC_BUZZER_TEST", "EXEC_BUZZER_TEST", "ITEM_EXEC_BUZZER_PORT",
            QStringLiteral("SN9"));
    setItem("DATA_ID_SET_BUZZER", "SET_BUZZER", "ITEM_SET_BUZZER_ONOFF_PORT",
            QStringLiteral("SN9"));
    setItem("DATA_ID_SET_BUZZER", "SET_BUZZER", "ITEM_SET_BUZZER_ONOFF", 2);
    QCOMPARE(run(action.toLatin1().constData(), QStringLiteral("SN1")), result);
    QCOMPARE(agent->requests, QStringList{request});
    QCOMPARE(controller->view, view);
}

void tst_UpsScreenActions::immediateShutdown_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("view");

    // An accepted order leaves the view empty, with neither a toast nor a redraw.
    QTest::newRow("ordered") << "RES_EXEC_USER_SHUTDOWN{0}" << true << QStringList();
    QTest::newRow("refused") << "RES_EXEC_USER_SHUTDOWN{-1}" << false
                             << QStringList{"ERRORPOPUP 999"};
    // This reply is a bare state word without RES_ or braces. It is reported as CHECK -4 and not
    // through the error popup that a refused result gets.
    QTest::newRow("shutting down") << "STATE_IS_SHUTDOWN" << false << QStringList{"CHECK -4"};
}

void tst_UpsScreenActions::immediateShutdown()
{
    QFETCH(QString, reply);
    QFETCH(bool, result);
    QFETCH(QStringList, view);
    agent->replies = {{"EXEC_USER_SHUTDOWN", reply.toStdString()}};
    setItem("DATA_ID_EXEC_USER_SHUTDOWN", "EXEC_USER_SHUTDOWN", "ITEM_SHUTDOWN_DELAYTIME_SET", 30);
    QCOMPARE(run("ACT_MANUAL_OPERATE_SHUTDOWN_DELAY", QStringLiteral("SN1")), result);
    // Only the wait goes to the agent, whichever UPS is chosen.
    QCOMPARE(agent->requests, QStringList{"ShtdnController EXEC_USER_SHUTDOWN(30)"});
    QCOMPARE(controller->view, view);
}

// The UPS-count check before the order finds the logon gone: its own message
// stays, with no "Failed to send a command." over it, and no order goes out.
void tst_UpsScreenActions::immediateShutdownAfterAFailedUpsCheck()
{
    const char *name = "ACT_MANUAL_OPERATE_SHUTDOWN_DELAY";
    // The action is made by hand and entered under its name before the run, so that the run uses
    // this instance with the clock set below.
    AbstractActionObject *action =
        controller->factory.createAction(QLatin1String(name), controller);
    QVERIFY(action);
    controller->actions.insert(QLatin1String(name), action);
    controller->made << action;
    qint64 now = 0;
    action->setClock([&now] { return now; });
    // The clock reads 0 when it is handed over and then jumps to one millisecond past the period,
    // so the UPS count is due at once and the case need not wait in real time.
    now = AbstractActionObject::kUpsCountPeriodMs + 1;
    agent->replies = {{"GET_UPS_CONNECTED_COUNT", "STATE_IS_LOGOUT"}};
    setItem("DATA_ID_EXEC_USER_SHUTDOWN", "EXEC_USER_SHUTDOWN", "ITEM_SHUTDOWN_DELAYTIME_SET", 30);
    QVERIFY(!run(name, QStringLiteral("SN1")));
    // The list is filtered, because the count request itself is expected to be there; only the
    // shutdown order must be missing.
    QCOMPARE(agent->requests.filter("EXEC_USER_SHUTDOWN"), QStringList());
    QCOMPARE(controller->view, QStringList{"CHECK -2"});
}

// ---- UPS settings -------------------------------------------------------------

void tst_UpsScreenActions::upsSettingSelect_data()
{
    QTest::addColumn<Replies>("replies");
    // The number of requests, out of a fixed series of five, that go out before the action stops.
    QTest::addColumn<int>("requests");
    QTest::addColumn<QStringList>("view");

    const QString change = "CHANGE SCREEN_ID_UPS_SETTING";
    // With no replies of its own, the row gets the ordinary ones for all five requests.
    QTest::newRow("all answered") << Replies() << 5 << QStringList{change};
    QTest::newRow("no choices (result 1)")
        << Replies{{"GET_UPS_SENSITIVITY_LIST", "RES_GET_UPS_SENSITIVITY_LIST{1}{\"\",\"\"}"}} << 5
        << QStringList{"REFLECT DATA_ID_GET_UPS_SENSITIVITY_LIST", change};
    // What this agent sends for a UPS without choices: a bare -1.
    QTest::newRow("no choices (bare -1)")
        << Replies{{"GET_UPS_SENSITIVITY_LIST", "RES_GET_UPS_SENSITIVITY_LIST{-1}"}} << 5
        << QStringList{"REFLECT DATA_ID_GET_UPS_SENSITIVITY_LIST", change};
    // The battery test setting is the third read. Its refusal ends the series there, and the
    // screen is not changed.
    QTest::newRow("battery test refused")
        << Replies{{"GET_AUTO_BATTERY_TEST", "RES_GET_AUTO_BATTERY_TEST{-1}{0}"}} << 3
        << QStringList{"ERRORPOPUP 999"};
    // A result of 1 for the current sensitivity is not an error: no popup appears, the series goes
    // on and the selected value is emptied.
    QTest::newRow("no current choice")
        << Replies{{"GET_SELECTED_SENSITIVITY", "RES_GET_SELECTED_SENSITIVITY{1}"}} << 5
        << QStringList{change};
}

void tst_UpsScreenActions::upsSettingSelect()
{
    QFETCH(Replies, replies);
    QFETCH(int, requests);
    QFETCH(QStringList, view);
    agent->replies = replies;
    // What an earlier UPS left must not survive a UPS without choices.
    setItem("DATA_ID_GET_UPS_SENSITIVITY_LIST", "GET_UPS_SENSITIVITY_LIST",
            "ITEM_UPS_SETTING_VOLTAGE_LIST", QStringLiteral("230"));
    // The 230 is in none of the replies, so finding it later would mean that the item had not been
    // overwritten.
    setItem("DATA_ID_GET_SELECTED_SENSITIVITY", "GET_SELECTED_SENSITIVITY",
            "ITEM_UPS_SETTING_SELECTED_VOLTAGE", 230);

    run("ACT_UPS_SETTING_UPS_SELECT", QStringLiteral("SN1"),
        QStringLiteral("SCREEN_ID_UPS_SETTING"));
    const QStringList all = {"UPSController GET_AUTO_BATTERY_TEST_GRAYOUT(\"SN1\")",
                             "UPSController GET_UPS_SENSITIVITY_LIST(\"SN1\")",
                             "UPSController GET_AUTO_BATTERY_TEST(\"SN1\")",
                             "UPSController GET_SELECTED_SENSITIVITY(\"SN1\")",
                             "UPSController GET_BATTERY_CHANGE_INFO(\"SN1\")"};
    // The expected requests are the first ones of the series. For the refused battery test, mid(0,
    // 3) leaves the grayout, the sensitivity list and the battery test.
    QCOMPARE(agent->requests, all.mid(0, requests));
    QCOMPARE(controller->view, view);

    const QString voltages = item("DATA_ID_GET_UPS_SENSITIVITY_LIST", "GET_UPS_SENSITIVITY_LIST",
                                  "ITEM_UPS_SETTING_VOLTAGE_LIST")
                                 .toString();
    // The prefix covers both rows without choices, which must end with an empty list. The refused
    // battery test also expects 100,120, because the list is read before the refusal.
    QCOMPARE(voltages, QString(QTest::currentDataTag()).startsWith("no choices")
                           ? QString()
                           : QStringLiteral("100,120"));
    // With fewer requests the current choice and the dates were never asked for, so there is
    // nothing to compare.
    if (requests == 5) {
        const QString selected =
            item("DATA_ID_GET_SELECTED_SENSITIVITY", "GET_SELECTED_SENSITIVITY",
                 "ITEM_UPS_SETTING_SELECTED_VOLTAGE")
                .toString();
        QCOMPARE(selected, QString(QTest::currentDataTag()) == "no current choice"
                               ? QString()
                               : QStringLiteral("120"));
        // The ordinary reply holds this date as 20240202. The conversion of the reply puts in the
        // dashes that the screen uses.
        QCOMPARE(item("DATA_ID_GET_BATTERY_CHANGE_DATE", "GET_BATTERY_CHANGE_INFO",
                      "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE")
                     .toString(),
                 QStringLiteral("2024-02-02"));
    }
}

void tst_UpsScreenActions::upsSettingRefreshWithoutUps()
{
    // The -1 stands for an agent without any UPS. The action stops after this one request, yet it
    // returns true and shows no popup.
    agent->replies = {{"GET_UPS_LIST", "RES_GET_UPS_LIST{-1}"}};
    // The flag and the start date get values first, so the checks below show that the action
    // clears them and not merely that they were never filled.
    setItem("DATA_ID_GET_UPS_SETTING_GRAYOUT", "GET_AUTO_BATTERY_TEST_GRAYOUT",
            "ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY", 1);
    setItem("DATA_ID_GET_BATTERY_CHANGE_DATE", "GET_BATTERY_CHANGE_INFO",
            "ITEM_UPS_SETTING_USE_START_DATE", QStringLiteral("2020-01-01"));
    QVERIFY(run("ACT_UPS_SETTING_UPDATE_DSP_ACTION", QString(), "SCREEN_ID_UPS_SETTING"));
    QCOMPARE(agent->requests, QStringList{"UPSController GET_UPS_LIST"});
    QCOMPARE(controller->view,
             QStringList({"CHANGE SCREEN_ID_UPS_SETTING", "REFLECT SCREEN_ID_UPS_SETTING"}));
    // No UPS: nothing to set, and no made-up dates.
    QCOMPARE(item("DATA_ID_GET_UPS_SETTING_GRAYOUT", "GET_AUTO_BATTERY_TEST_GRAYOUT",
                  "ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY")
                 .toInt(),
             0);
    // Only the first of these was filled beforehand. The other three show that the action does not
    // put in dates of its own.
    for (const char *date :
         {"ITEM_UPS_SETTING_USE_START_DATE", "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE",
          "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE",
          "ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE"})
        QCOMPARE(
            item("DATA_ID_GET_BATTERY_CHANGE_DATE", "GET_BATTERY_CHANGE_INFO", date).toString(),
            QString());
}

void tst_UpsScreenActions::upsSettingApply_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");

    // The screen change comes before the message here, whether the setting was taken or refused.
    // On the manual operation screen the popup comes before the redraw.
    const QStringList submitted{"CHANGE SCREEN_ID_UPS_SETTING", "TOAST 0"};
    const QStringList refused{"CHANGE SCREEN_ID_UPS_SETTING", "ERRORPOPUP 999"};
    QTest::newRow("battery test") << "ACT_UPS_SETTING_BATTERY_TEST_APPLY"
                                  << Replies{{"GET_AUTO_BATTERY_TEST",
                                              "RES_GET_AUTO_BATTERY_TEST{0}{1}"}}
                                  << QStringList{"UPSController SET_UPS_BATTERY_TEST(\"SN1\",1)",
                                                 "UPSController GET_AUTO_BATTERY_TEST(\"SN1\")"}
                                  << submitted;
    // A refused setting is still followed by the read-back, because the screen has to return to
    // the value that the UPS kept.
    QTest::newRow("sensitivity refused")
        << "ACT_UPS_SETTING_SENSITIVITY_APPLY"
        << Replies{{"SET_UPS_SENSITIVITY", "RES_SET_UPS_SENSITIVITY{-1}"},
                   {"GET_SELECTED_SENSITIVITY", "RES_GET_SELECTED_SENSITIVITY{0}{100,1}"}}
        << QStringList{"UPSController SET_UPS_SENSITIVITY(\"SN1\",120,2)",
                       "UPSController GET_SELECTED_SENSITIVITY(\"SN1\")"}
        << refused;
    QTest::newRow("sensitivity not saved")
        << "ACT_UPS_SETTING_SENSITIVITY_APPLY"
        << Replies{{"SET_UPS_SENSITIVITY", "RES_SET_UPS_SENSITIVITY{-7}"},
                   {"GET_SELECTED_SENSITIVITY", "RES_GET_SELECTED_SENSITIVITY{0}{100,1}"}}
        << QStringList{"UPSController SET_UPS_SENSITIVITY(\"SN1\",120,2)",
                       "UPSController GET_SELECTED_SENSITIVITY(\"SN1\")"}
        << QStringList{"CHANGE SCREEN_ID_UPS_SETTING", "ERRORPOPUP 16"};
    // The test enters 2020-02-29, an empty date and 2020-02-30. The leap day goes out as 20200229,
    // and the other three arguments are eight zeros, since neither an empty field nor an
    // impossible day makes a date.
    QTest::newRow("dates") << "ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY"
                           << Replies{{"GET_BATTERY_CHANGE_INFO",
                                       "RES_GET_BATTERY_CHANGE_INFO{0}{\"20200229\",\"00000000\","
                                       "\"00000000\",\"00000000\"}"}}
                           << QStringList{"UPSController SET_UPS_BATTERY_CHANGE_INFO(\"SN1\","
                                          "\"20200229\",\"00000000\",\"00000000\",\"00000000\")",
                                          "UPSController GET_BATTERY_CHANGE_INFO(\"SN1\")"}
                           << submitted;
    // A read-back refused after the setting was taken: no screen, no toast.
    QTest::newRow("read-back refused")
        << "ACT_UPS_SETTING_BATTERY_TEST_APPLY"
        << Replies{{"GET_AUTO_BATTERY_TEST", "RES_GET_AUTO_BATTERY_TEST"}}
        << QStringList{"UPSController SET_UPS_BATTERY_TEST(\"SN1\",1)",
                       "UPSController GET_AUTO_BATTERY_TEST(\"SN1\")"}
        << QStringList{"CHECK -3"};
}

void tst_UpsScreenActions::upsSettingApply()
{
    QFETCH(QString, action);
    QFETCH(Replies, replies);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    agent->replies = replies;
    // The items of all three settings are filled in every row, and each action picks its own. The
    // 120 and the 2 become SET_UPS_SENSITIVITY("SN1",120,2), and the 1 becomes
    // SET_UPS_BATTERY_TEST("SN1",1).
    setItem("DATA_ID_SET_BATTERY_TEST", "SET_UPS_BATTERY_TEST",
            "ITEM_UPS_SETTING_SET_AUTO_BATTERY_TEST", 1);
    setItem("DATA_ID_SET_SENSITIVITY", "SET_UPS_SENSITIVITY",
            "ITEM_UPS_SETTING_SET_SELECTED_VOLTAGE", 120);
    setItem("DATA_ID_SET_SENSITIVITY", "SET_UPS_SENSITIVITY",
            "ITEM_UPS_SETTING_SET_SELECTED_SENSITIVITY", 2);
    setItem("DATA_LOCAL_ID_UPS_SETTING", "UPS_SETTING_LOCALDATA",
            "ITEM_UPS_SETTING_LOCALDATA_USE_START_DATE", QStringLiteral("2020-02-29"));
    setItem("DATA_LOCAL_ID_UPS_SETTING", "UPS_SETTING_LOCALDATA",
            "ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_DATE", QString());
    setItem("DATA_LOCAL_ID_UPS_SETTING", "UPS_SETTING_LOCALDATA",
            "ITEM_UPS_SETTING_LOCALDATA_BATTERY_REPLACEMENT_NEXT_DATE",
            QStringLiteral("2020-02-30"));
    const bool result =
        run(action.toLatin1().constData(), QStringLiteral("SN1"), "SCREEN_ID_UPS_SETTING");
    QCOMPARE(agent->requests, requests);
    QCOMPARE(controller->view, view);
    // The action returns true exactly when the view ends with the toast for an accepted setting. A
    // failed read-back therefore gives false, even though the setting itself was taken.
    QCOMPARE(result, view.endsWith("TOAST 0"));
    if (QString(QTest::currentDataTag()) == "sensitivity refused") {
        // What the UPS holds is what the screen gets back.
        QCOMPARE(item("DATA_ID_GET_SELECTED_SENSITIVITY", "GET_SELECTED_SENSITIVITY",
                      "ITEM_UPS_SETTING_SELECTED_VOLTAGE")
                     .toInt(),
                 100);
    }
}

// Toast 1 stands for a cancelled change, where the apply actions show toast 0. The view is cleared
// in each pass, while the requests are checked once at the end and so cover all three actions.
void tst_UpsScreenActions::upsSettingCancelSendsNothing()
{
    for (const char *action :
         {"ACT_UPS_SETTING_BATTERY_TEST_CANCEL", "ACT_UPS_SETTING_SENSITIVITY_CANCEL",
          "ACT_UPS_SETTING_BATTERY_CHANGE_DATE_CANCEL"}) {
        controller->view.clear();
        QVERIFY(run(action, QStringLiteral("SN1"), "SCREEN_ID_UPS_SETTING"));
        QCOMPARE(controller->view, QStringList({"CHANGE SCREEN_ID_UPS_SETTING", "TOAST 1"}));
    }
    QVERIFY(agent->requests.isEmpty());
}

void tst_UpsScreenActions::agentDates_data()
{
    // The conversion is a static function and is called directly, so these rows send nothing to
    // the agent.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("agent");
    // 2020 is a leap year, so 29 February exists and only loses its dashes.
    QTest::newRow("leap day") << "2020-02-29"
                              << "20200229";
    QTest::newRow("empty") << ""
                           << "00000000";
    // The form is right but the day is not in the calendar, and the result is the same eight zeros
    // as for an empty field.
    QTest::newRow("no such day") << "2020-02-30"
                                 << "00000000";
    // The day is real, but the slashes are not the expected separator. Nothing is guessed from a
    // near match.
    QTest::newRow("other form") << "2020/02/28"
                                << "00000000";
    // Month and day need two digits each: 2020-02-08 would fit the form of the rows that pass,
    // 2020-2-8 does not.
    QTest::newRow("short fields") << "2020-2-8"
                                  << "00000000";
    QTest::newRow("last day offered") << "2037-12-31"
                                      << "20371231";
}

void tst_UpsScreenActions::agentDates()
{
    QFETCH(QString, screen);
    // Hides the member of the same name. In this function agent is the expected text and not the
    // agent side.
    QFETCH(QString, agent);
    QCOMPARE(UpsSettingBatteryChangeDateApplyAction::toAgentDate(screen), agent);
}

// ---- UPS start-up settings -------------------------------------------------

void tst_UpsScreenActions::startupReadings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");

    const QString screen = "CHANGE SCREEN_ID_UPS_STARTUP_SETTING";
    // The second argument tells the two series apart: 0 asks for the current settings and 1, in
    // the next list, for the defaults.
    const QStringList current = {"UPSController GET_UPS_COLD_START_INFO(\"SN1\",0)",
                                 "UPSController GET_UPS_OUTPUT_DELAY_TIME_INFO(\"SN1\",0)",
                                 "UPSController GET_UPS_REBOOT_INFO(\"SN1\",0)"};
    const QStringList defaults = {"UPSController GET_UPS_COLD_START_INFO(\"SN1\",1)",
                                  "UPSController GET_UPS_OUTPUT_DELAY_TIME_INFO(\"SN1\",1)",
                                  "UPSController GET_UPS_REBOOT_INFO(\"SN1\",1)"};
    const QStringList lists = {"UPSController GET_UPS_OUTPUT_DELAY_TIME_LIST(\"SN1\")"};
    const QStringList flags = {"UPSController GET_UPS_COLD_START_GRAYOUT(\"SN1\")",
                               "UPSController GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT(\"SN1\")",
                               "UPSController GET_UPS_REBOOT_GRAYOUT(\"SN1\")"};
    // Choosing a UPS takes seven requests: three current settings, one list of delay times and
    // three grayout flags, in this order.
    QTest::newRow("select") << "ACT_UPS_STARTUP_SETTING_UPS_SELECT" << Replies()
                            << current + lists + flags << QStringList{screen};
    // Only the three default values are read. The lists and the flags are not asked for again, and
    // no toast is shown.
    QTest::newRow("default") << "ACT_UPS_STARTUP_SETTING_DEFAULT" << Replies() << defaults
                             << QStringList{screen};
    // Unlike the cancel actions of the UPS setting screen, this one does go to the agent: it reads
    // the current settings again and then shows toast 1.
    QTest::newRow("cancel") << "ACT_UPS_STARTUP_SETTING_CANCEL" << Replies() << current
                            << QStringList{screen, "TOAST 1"};
    // One "999" for the reply, and nothing read after it.
    QTest::newRow("select refused")
        << "ACT_UPS_STARTUP_SETTING_UPS_SELECT"
        << Replies{{"GET_UPS_REBOOT_INFO", "RES_GET_UPS_REBOOT_INFO{-1}{0,0,0}"},
                   {"GET_UPS_COLD_START_INFO", "RES_GET_UPS_COLD_START_INFO{-1}{0}"}}
        << current << QStringList{"ERRORPOPUP 999"};
}

void tst_UpsScreenActions::startupReadings()
{
    QFETCH(QString, action);
    QFETCH(Replies, replies);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    agent->replies = replies;
    run(action.toLatin1().constData(), QStringLiteral("SN1"), "SCREEN_ID_UPS_STARTUP_SETTING");
    // One request per entry; the bus texts of an entry come in name order.
    QStringList sorted = agent->requests;
    // The copy is compared just as the requests arrived. Nothing is sorted here, so a changed
    // order fails the case.
    QCOMPARE(sorted, requests);
    QCOMPARE(controller->view, view);
    if (QString(QTest::currentDataTag()) == "select") {
        // From the ordinary reply {0}{1,90,30}: the result comes first, and the delay time is the
        // middle value of the data.
        QCOMPARE(item("DATA_ID_GET_UPS_STARTUP_SETTING", "GET_UPS_REBOOT_INFO",
                      "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_GET")
                     .toInt(),
                 90);
        // The ordinary reply has the groups {0,10}, {0,10,20} and {0,20}. Only the middle one has
        // three values, so a size of 3 shows that outlet B got its own group.
        QCOMPARE(command("DATA_ID_GET_UPS_DELAY_TIME_LIST", "GET_UPS_OUTPUT_DELAY_TIME_LIST")
                     ->listMap.value("ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SEC")
                     .size(),
                 3);
    }
}

void tst_UpsScreenActions::startupApply_data()
{
    // Only the cold start reply changes from row to row. The other two orders of the same apply
    // always succeed.
    QTest::addColumn<QString>("coldStartReply");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("view");
    const QString screen = "CHANGE SCREEN_ID_UPS_STARTUP_SETTING";
    QTest::newRow("taken") << "RES_SET_UPS_COLD_START_INFO{0}" << true
                           << QStringList{screen, "TOAST 0"};
    // One refusal among the three orders is enough to make the whole apply count as refused.
    QTest::newRow("one refused") << "RES_SET_UPS_COLD_START_INFO{-1}" << false
                                 << QStringList{screen, "ERRORPOPUP 999"};
    QTest::newRow("one not saved")
        << "RES_SET_UPS_COLD_START_INFO{-7}" << false << QStringList{screen, "ERRORPOPUP 16"};
}

void tst_UpsScreenActions::startupApply()
{
    QFETCH(QString, coldStartReply);
    QFETCH(bool, result);
    QFETCH(QStringList, view);
    agent->replies = {{"SET_UPS_COLD_START_INFO", coldStartReply.toStdString()}};
    // All three commands belong to this one table entry, so they leave in a single exchange and
    // each gets its own reply.
    const char *set = "DATA_ID_SET_UPS_STARTUP_SETTING";
    setItem(set, "SET_UPS_REBOOT_INFO", "ITEM_UPS_STARTUP_SETTING_REBOOT_SET", 1);
    setItem(set, "SET_UPS_REBOOT_INFO", "ITEM_UPS_STARTUP_SETTING_DELAY_TIME_SET", 90);
    setItem(set, "SET_UPS_REBOOT_INFO", "ITEM_UPS_STARTUP_SETTING_BATTERY_CAPACITY_SET", 30);
    setItem(set, "SET_UPS_OUTPUT_DELAY_TIME_INFO", "ITEM_UPS_STARTUP_SETTING_SEND_COMMAND_SET", 1);
    setItem(set, "SET_UPS_OUTPUT_DELAY_TIME_INFO", "ITEM_UPS_STARTUP_SETTING_OUTPUT_A_SET", 0);
    setItem(set, "SET_UPS_OUTPUT_DELAY_TIME_INFO", "ITEM_UPS_STARTUP_SETTING_OUTPUT_B_SET", 10);
    setItem(set, "SET_UPS_OUTPUT_DELAY_TIME_INFO", "ITEM_UPS_STARTUP_SETTING_OUTPUT_C_SET", 20);
    // Set last but sent first, since the commands of an entry go out in the order of their names.
    setItem(set, "SET_UPS_COLD_START_INFO", "ITEM_UPS_STARTUP_COLDSTART_SET", 0);
    QCOMPARE(run("ACT_UPS_STARTUP_SETTING_APPLY", QStringLiteral("SN1"),
                 "SCREEN_ID_UPS_STARTUP_SETTING"),
             result);
    // The arguments follow the UPS id in a fixed order, for example 1, 90 and 30 for the reboot.
    // No read-back follows, unlike the apply actions of the UPS setting screen.
    QCOMPARE(agent->requests,
             QStringList({"UPSController SET_UPS_COLD_START_INFO(\"SN1\",0)",
                          "UPSController SET_UPS_OUTPUT_DELAY_TIME_INFO(\"SN1\",1,0,10,20)",
                          "UPSController SET_UPS_REBOOT_INFO(\"SN1\",1,90,30)"}));
    QCOMPARE(controller->view, view);
}

// ---- shared rules -----------------------------------------------------------

void tst_UpsScreenActions::busyAdapterSendsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("view");
    // The action's name is also the row's tag, so a failure names the action. Each of these has to
    // stay silent when it is turned away.
    for (const char *action :
         {"ACT_MANUAL_OPERATE_UPS_SELECT", "ACT_MANUAL_OPERATE_OUTPUT_B_STERT",
          "ACT_MANUAL_OPERATE_EXEC_SELF_TEST", "ACT_MANUAL_OPERATE_BUZZER_TEST",
          "ACT_MANUAL_OPERATE_SET_BUZZER", "ACT_UPS_SETTING_UPS_SELECT",
          "ACT_UPS_SETTING_SENSITIVITY_APPLY", "ACT_UPS_STARTUP_SETTING_UPS_SELECT",
          "ACT_UPS_STARTUP_SETTING_APPLY"})
        QTest::newRow(action) << action << "SCREEN_ID_MANUAL_OPERATE" << QStringList();
    // The one order the user must know was not sent.
    QTest::newRow("ACT_MANUAL_OPERATE_SHUTDOWN_DELAY")
        << "ACT_MANUAL_OPERATE_SHUTDOWN_DELAY"
        << "SCREEN_ID_MANUAL_OPERATE" << QStringList{"ERRORPOPUP 23"};
}

void tst_UpsScreenActions::busyAdapterSendsNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QStringList, view);
    // A click while the refresh's request waits for its reply.
    bool nested = true;
    // A copy is kept because the refresh writes its own messages to the same view once the hook
    // has returned.
    QStringList nestedView;
    // Stays at -1 if the hook never ran, so the comparison with 1 below also proves that the
    // nested action really took place.
    int requestsBefore = -1;
    // Runs on the test's thread inside the refresh's wait for its first reply. The view is cleared
    // first, so that what is copied afterwards comes from the nested action alone. The locals are
    // captured by reference, which works because the refresh returns only after the hook has
    // finished.
    agent->whileWaiting = [&] {
        requestsBefore = agent->requests.size();
        controller->view.clear();
        nested = run(action.toLatin1().constData(), QStringLiteral("SN1"), screen);
        nestedView = controller->view;
    };
    // Without a chosen UPS the refresh would send nothing, and the hook would have no request to
    // wait on.
    setItem("DATA_ID_LOCAL_MANUAL_OPERATE_UPS_INFO", "MANUAL_OPERATE_UPS_SELECT_LOCALDATA",
            "ITEM_MANUAL_OPERATE_UPS_SELECT_LOCALDATA", QStringLiteral("SN1"));
    run("ACT_MANUAL_OPERATE_UPDATE_DSP", QString());
    // Exactly the refresh's first request had been recorded when the nested action started.
    QCOMPARE(requestsBefore, 1);
    QVERIFY(!nested);
    QCOMPARE(nestedView, view);
    // Only the refresh's own two requests reached the agent.
    QCOMPARE(agent->requests.size(), 2);
}

void tst_UpsScreenActions::otherEventIdsAreIgnored()
{
    for (const char *action : {"ACT_MANUAL_OPERATE_DSP",
                               "ACT_MANUAL_OPERATE_UPS_SELECT",
                               "ACT_MANUAL_OPERATE_UPDATE_DSP",
                               "ACT_MANUAL_OPERATE_EXEC_SELF_TEST",
                               "ACT_MANUAL_OPERATE_OUTPUT_B_STERT",
                               "ACT_MANUAL_OPERATE_OUTPUT_B_STOP",
                               "ACT_MANUAL_OPERATE_OUTPUT_C_STERT",
                               "ACT_MANUAL_OPERATE_OUTPUT_C_STOP",
                               "ACT_MANUAL_OPERATE_BUZZER_TEST",
                               "ACT_MANUAL_OPERATE_SET_BUZZER",
                               "ACT_MANUAL_OPERATE_SHUTDOWN_DELAY",
                               "ACT_UPS_SETTING_DSP",
                               "ACT_UPS_SETTING_UPS_SELECT",
                               "ACT_UPS_SETTING_UPDATE_DSP_ACTION",
                               "ACT_UPS_SETTING_BATTERY_TEST_APPLY",
                               "ACT_UPS_SETTING_SENSITIVITY_APPLY",
                               "ACT_UPS_SETTING_BATTERY_CHANGE_DATE_APPLY",
                               "ACT_UPS_SETTING_BATTERY_TEST_CANCEL",
                               "ACT_UPS_SETTING_SENSITIVITY_CANCEL",
                               "ACT_UPS_SETTING_BATTERY_CHANGE_DATE_CANCEL",
                               "ACT_UPS_STARTUP_SETTING_DSP",
                               "ACT_UPS_STARTUP_SETTING_UPS_SELECT",
                               "ACT_UPS_STARTUP_SETTING_DEFAULT",
                               "ACT_UPS_STARTUP_SETTING_APPLY",
                               "ACT_UPS_STARTUP_SETTING_CANCEL"}) {
        // Shows first that the factory knows the name. Otherwise the false from the run below
        // could simply mean an unknown action. The last argument names the action if the check
        // fails.
        QVERIFY2(controller->factory.createAction(QLatin1String(action), controller), action);
        // The payload is an ordinary one; only the event id differs from a normal run, so the
        // false has to come from the id.
        QVERIFY2(!run(action, QStringLiteral("SN1"), QStringLiteral("SCREEN_ID_MANUAL_OPERATE"),
                      AppEventNames::EVT_ID_INIT),
                 action);
    }
    // Checked after the loop, so one request or message from any of the actions fails the case.
    QVERIFY(agent->requests.isEmpty());
    QVERIFY(controller->view.isEmpty());
}

// Supplies main with an application object, which the event processing during the adapter's waits
// needs. The test class is declared in this source file, so its moc output is included right
// after.
QTEST_MAIN(tst_UpsScreenActions)
#include "tst_upsscreenactions.moc"
