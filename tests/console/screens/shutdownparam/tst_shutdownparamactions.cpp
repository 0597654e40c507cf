// The shutdown parameter actions and the script list against a fake agent
// that answers through the agent's own reply converters.
#include "AppController.h"
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "shutdownparam/ShutdownParamScriptInfoModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace consolerig;

namespace {

// The display tests expect the screen change to name the requested page, but CMD_ID_REFLECT to
// carry this id even when the easy page is on show.
const QString FULL = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING");
const QString EASY = QStringLiteral("SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY");
const QString OPTIONS = QStringLiteral("SCREEN_ID_OPTION_SETTING");

// The option items in the agent's argument order.
const QStringList OPTION_ITEMS{"EMERGENCY_SHUTDOWN",
                               "CANCEL_SHUTDOWN",
                               "COM_ERROR_SHUTDOWN",
                               "HARDWARE_ERROR",
                               "OUTPUT_VOLTAGE_ERROR",
                               "DC_BUS_ERROR",
                               "OVERLOAD_ERROR",
                               "OUTPUT_SHORT_ERROR",
                               "BATTERY_OVERCHARGE_ERROR",
                               "BATTERY_INSUFFICIENT_CHARGE_ERROR",
                               "TEMP_ERROR",
                               "FAN_ERROR",
                               "TRANS_ERROR",
                               "BATTERY_DETERIORATION",
                               "SELF_DIAGNOSIS_BATTERY_ERROR",
                               "SELF_DIAGNOSIS_HARDWARE_ERROR",
                               "BYPASS",
                               "CONNECTING_CAPACITY_OVER"};
// The outer list stands for frames and the inner one for the requests inside a frame, so this is
// one frame with a single request.
const QList<QStringList> OPTION_READ{{"ShtdnController GET_SHUTDOWN_OPTION"}};

// The agent's stored parameters: outlet A, wait 240, delay 60, scripts 120,
// OS 180, the three shutdown modes 1, 2 and 1, auto stop on, outlets
// 360/300/0; all three fields apply to the UPS and its backup limit is 30.
QString agentAnswer(const QString &inner)
{
    // The opening parenthesis belongs to the prefix: it keeps this name and the shorter
    // "GET_SHUTDOWN_PARAM(" apart. An empty UPS number arrives as two quotation marks in a row,
    // which is how the fake recognises a missing UPS and refuses with -1.
    if (inner.startsWith("GET_SHUTDOWN_PARAM_GRAYOUT("))
        return inner.contains("\"\"") ? "RES_GET_SHUTDOWN_PARAM_GRAYOUT{-1}"
                                      : "RES_GET_SHUTDOWN_PARAM_GRAYOUT{0}{1,1,1}";
    // The values stand in the order in which the apply sends them back. The three modes are not
    // neighbours there: auto stop sits between the second and the third, as the expected write
    // 1,2,0,1 shows, where the 0 is auto stop. The answer is the same for any set number.
    if (inner.startsWith("GET_SHUTDOWN_PARAM("))
        return "RES_GET_SHUTDOWN_PARAM{0}{0,240,60,120,180,1,2,1,1,360,300,0,\"\"}";
    // The result group comes first, then the value group. The refusal carries a 0 as its value, so
    // the reply has the same shape in both cases.
    if (inner.startsWith("GET_MAX_BACKUP_TIME("))
        return inner.contains("\"\"") ? "RES_GET_MAX_BACKUP_TIME{-1}{0}"
                                      : "RES_GET_MAX_BACKUP_TIME{0}{30}";
    if (inner == "GET_OSSHUTDOWNMODE_GRAYOUT")
        return "RES_GET_OSSHUTDOWNMODE_GRAYOUT{0}{0}";
    if (inner == "GET_HYPERV_SERVICE_INSTALLED")
        return "RES_GET_HYPERV_SERVICE_INSTALLED{0}{0}";
    // Eighteen values in the order of OPTION_ITEMS: the first two are 1, BYPASS at index 16 is 1
    // and CONNECTING_CAPACITY_OVER at index 17 is 2. The 2 shows that a value is stored as it
    // comes and not turned into a flag.
    if (inner == "GET_SHUTDOWN_OPTION")
        return "RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2}";
    // The numbers are out of order and one name occurs twice, so sorting or dropping duplicates on
    // the console side would show up in the list test.
    if (inner == "GET_SHUTDOWN_SCRIPT_INFO_LIST")
        return "RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}{2,\"stop db\"}{1,\"notify\"}{3,\"stop db\"}";
    // Requests without a case of their own, the writes among them, are answered as successful: the
    // name up to the parenthesis comes back with result 0, so SET_MAX_BACKUP_TIME("ups1",25)
    // yields RES_SET_MAX_BACKUP_TIME{0}. A name without arguments is used whole.
    const int open = inner.indexOf('(');
    return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
}

// The requests of one display: parameters, grey-outs and OS modes in one
// frame (in any order), then the backup time, then the virtual-server flag.
QList<QStringList> displayFrames(int set, const QString &ups)
{
    // The requests of the first frame have to be listed in alphabetical order, because frames()
    // sorts what it received before the comparison. The order of the three frames is compared as
    // it stands. With an empty ups the two UPS requests carry an empty pair of quotation marks.
    return {{"OSController GET_OSSHUTDOWNMODE_GRAYOUT",
             QString("ShtdnController GET_SHUTDOWN_PARAM(%1)").arg(set),
             "UPSController GET_SHUTDOWN_PARAM_GRAYOUT(\"" + ups + "\")"},
            {"UPSController GET_MAX_BACKUP_TIME(\"" + ups + "\")"},
            {"OSController GET_HYPERV_SERVICE_INSTALLED"}};
}

} // namespace

// The tests share one pattern: run() sends an action to the controller, frames() shows what
// reached the agent, takeTold() what the view was told and item() what ended up in the table.
// Taking frames or messages empties their log, so a test that needs a preparatory display takes
// both once more before the step it examines.
class tst_ShutdownParamActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayReadsAndShows_data();
    void displayReadsAndShows();
    void refusedReadsLeaveNothingStale();
    void applySendsTheStoredValues_data();
    void applySendsTheStoredValues();
    void refusalIsNeverSubmitted_data();
    void refusalIsNeverSubmitted();
    void noToastAfterAFailedRedisplay_data();
    void noToastAfterAFailedRedisplay();
    void failedExchanges_data();
    void failedExchanges();
    void cancelShowsTheAgentsValues();
    void scriptListFetchesAndShows_data();
    void scriptListFetchesAndShows();
    void optionDisplayReadsAndShows_data();
    void optionDisplayReadsAndShows();
    void optionApplySendsEveryOptionInOrder_data();
    void optionApplySendsEveryOptionInOrder();
    void refusedOptionsAreNeverSubmitted();
    void optionCancelOnlyReads();

private:
    bool run(const char *action, const QString &screen, const QString &data = QString());
    QVariant item(const char *name) const { return table->getDataClassVar(QLatin1String(name)); }
    QList<QStringList> frames()
    {
        // Requests within a frame may come in any order, so each frame is sorted. The frames
        // themselves keep the order in which they were sent, and that order is part of what the
        // tests check.
        QList<QStringList> out = agent->takeFrames();
        for (QStringList &frame : out)
            std::sort(frame.begin(), frame.end());
        return out;
    }

    // The directory is removed together with the test object, after the last test, so it exists
    // for as long as VYX_ROOT points to it.
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
};

void tst_ShutdownParamActions::initTestCase()
{
    // Runs once, ahead of the first init(), so VYX_ROOT and the record types are in place before a
    // bench is opened. If this check fails, Qt Test skips the tests.
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_ShutdownParamActions::init()
{
    // A new bench is opened for each test and each data row, so a refusal, an error code or an
    // edit set up by one row does not reach the next. The answers and the picked UPS come after
    // it, because the agent and the table belong to the bench.
    QVERIFY(openBench());
    agent->setAnswer(agentAnswer);
    table->setDataClassVar("ITEM_LOCAL_SELECT_UPS_NUM", "ups1");
}

void tst_ShutdownParamActions::cleanup()
{
    // Qt Test calls this after a failed test too, so an early return from a QCOMPARE still closes
    // the bench.
    closeBench();
}

bool tst_ShutdownParamActions::run(const char *action, const QString &screen, const QString &data)
{
    // The event carries the page in target and the data text in value. The tests look at frames
    // and messages right after the call, so the action must have finished its exchanges when
    // sendEventToController returns; the payload on the stack ends there as well.
    EventData event;
    event.target = screen;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

void tst_ShutdownParamActions::displayReadsAndShows_data()
{
    // The column set is the number expected in GET_SHUTDOWN_PARAM. The texts "1", "2" and "3"
    // select the set of that number, while an empty text and one that is no number both fall back
    // to 0.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("set");
    QTest::newRow("menu, full page") << FULL << "" << 0;
    QTest::newRow("menu, easy page") << EASY << "" << 0;
    QTest::newRow("standard") << FULL << "1" << 1;
    QTest::newRow("longer, easy page") << EASY << "2" << 2;
    QTest::newRow("shorter") << FULL << "3" << 3;
    QTest::newRow("not a number") << FULL << "x" << 0;
}

void tst_ShutdownParamActions::displayReadsAndShows()
{
    QFETCH(QString, screen);
    QFETCH(QString, data);
    QFETCH(int, set);
    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", screen, data));
    QCOMPARE(frames(), displayFrames(set, "ups1"));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + screen, "CMD_ID_REFLECT " + FULL}));
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_WAIT_TIME").toInt(), 240);
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_OUTPUT_A").toInt(), 360);
    // The 1 comes from the group {1,1,1} of the grey-out reply: here 1 means that the field
    // applies and 0 that it does not.
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY").toInt(), 1);
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME").toInt(), 30);
}

// Without a UPS the agent refuses the grey-outs and the backup time; the
// fields must then count as not applicable, not keep the last UPS's values.
void tst_ShutdownParamActions::refusedReadsLeaveNothingStale()
{
    // The first display, with a UPS, puts 30 and the grey-out values into the table. Without it
    // the zeros checked below could also come from a table that had not been filled yet.
    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", FULL));
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME").toInt(), 30);
    agent->takeFrames();
    takeTold();

    agent->setUpsCount(0);
    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", FULL));
    QCOMPARE(frames(), displayFrames(0, QString()));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + FULL, "CMD_ID_REFLECT " + FULL}));
    for (const char *name :
         {"ITEM_SHUTDOWN_PARAM_OUTPUT_B_GRAY", "ITEM_SHUTDOWN_PARAM_OUTPUT_C_GRAY",
          "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME_GRAY", "ITEM_SHUTDOWN_PARAM_MAX_BACKUP_TIME"})
        QCOMPARE(item(name).toInt(), 0);
    // The request for the parameters has no UPS number in it, so it still succeeds without a UPS
    // and the wait time is shown as usual.
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_WAIT_TIME").toInt(), 240);
}

void tst_ShutdownParamActions::applySendsTheStoredValues_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("upsCount");
    QTest::addColumn<QString>("ups");
    QTest::newRow("full page") << FULL << 1 << "ups1";
    QTest::newRow("easy page") << EASY << 1 << "ups1";
    // The agent refuses the empty UPS number; there is no backup time to set.
    QTest::newRow("no UPS connected") << FULL << 0 << "";
}

void tst_ShutdownParamActions::applySendsTheStoredValues()
{
    QFETCH(QString, screen);
    QFETCH(int, upsCount);
    QFETCH(QString, ups);
    agent->setUpsCount(upsCount);
    // The display must come first: the apply sends no read ahead of its write, so the three modes
    // it sends back are those this display stored. Emptying both logs then leaves just the traffic
    // of the apply.
    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_DSP", screen));
    agent->takeFrames();
    takeTold();
    // What the page stores before it sends.
    const QList<QPair<const char *, QVariant>> stored{
        {"ITEM_SHUTDOWN_PARAM_SET_UPS_OUTPUT_SELECT", 1},
        {"ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", 600},
        {"ITEM_SHUTDOWN_PARAM_SET_START_DELAY_TIME", 0},
        {"ITEM_SHUTDOWN_PARAM_SET_EXCOMMAND_EXEC_TIME", 60},
        {"ITEM_SHUTDOWN_PARAM_SET_NECESSART_TIME", 240},
        {"ITEM_SHUTDOWN_PARAM_SET_UPS_AUTO_STOP", 0},
        {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_A", 420},
        {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_B", 300},
        {"ITEM_SHUTDOWN_PARAM_SET_OUTPUT_C", 0},
        {"ITEM_SHUTDOWN_PARAM_SET_MAX_BACKUP_TIME", 25},
        {"ITEM_SHUTDOWN_PARAM_SET_UPS_ID", "dummy"}};
    // The wait time of 600 against the agent's 240, for example, shows that the write takes the
    // SET items and not the values read before.
    for (const auto &each : stored)
        table->setDataClassVar(QLatin1String(each.first), each.second);

    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", screen, " "));
    // The shutdown modes go back as the agent reported them (1, 2, 1).
    QList<QStringList> expected{
        {"ShtdnController SET_SHUTDOWN_PARAM(1,600,0,60,240,1,2,0,1,420,300,0,\"dummy\")"},
        {"UPSController SET_MAX_BACKUP_TIME(\"" + ups + "\",25)"}};
    // The two writes travel in frames of their own, parameters first, which allows the second to
    // be held back when the first is refused. The page is then read again, which makes five frames
    // in all.
    expected += displayFrames(0, ups);
    QCOMPARE(frames(), expected);
    QCOMPARE(takeTold(),
             (QStringList{"CMD_ID_CHANGE " + screen, "CMD_ID_REFLECT " + FULL, "CMD_ID_TOAST 0"}));
}

void tst_ShutdownParamActions::refusalIsNeverSubmitted_data()
{
    // The column sets is the number of write frames expected before the redisplay, code is the
    // result the agent gives, and popup is the text that follows CMD_ID_ERRORPOPUP.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("sets");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("popup");
    // Refused parameters: the backup time is not sent after them. Their -1
    // is a failed write: "The settings could not be saved."
    QTest::newRow("parameters") << "SET_SHUTDOWN_PARAM" << 1 << -1 << "16";
    // The same code leads to different messages: -1 gives popup 999 for the backup time but 16 for
    // the parameters, and the backup time reaches 16 with -7.
    QTest::newRow("backup time") << "SET_MAX_BACKUP_TIME" << 2 << -1 << "999";
    QTest::newRow("backup time not saved") << "SET_MAX_BACKUP_TIME" << 2 << -7 << "16";
    // The prefix "SET_" matches both writes, yet one is counted, since the refused parameters keep
    // the backup time from being sent. The popup is the one for the parameters.
    QTest::newRow("both") << "SET_" << 1 << -1 << "16";
}

// One error popup, the agent's values shown again, never "Submitted".
void tst_ShutdownParamActions::refusalIsNeverSubmitted()
{
    QFETCH(QString, refused);
    QFETCH(int, sets);
    QFETCH(int, code);
    QFETCH(QString, popup);
    // The refused text is a prefix, so the name in the reply is cut from the request itself: with
    // "SET_", a SET_SHUTDOWN_PARAM(...) is answered by RES_SET_SHUTDOWN_PARAM{-1}. The reads start
    // with GET_ and go on to agentAnswer.
    agent->setAnswer([refused, code](const QString &inner) {
        if (inner.startsWith(refused)) {
            const QString name = inner.left(inner.indexOf('('));
            return "RES_" + name + "{" + QString::number(code) + "}";
        }
        return agentAnswer(inner);
    });
    QVERIFY(!run("ACT_SHUTDOWN_PARAMETER_SETTING_APPLY", EASY, " "));
    // Three frames belong to the redisplay, which takes place after a refusal as well: 1 + 3 = 4
    // when the parameters are refused, 2 + 3 = 5 when the backup time is.
    QCOMPARE(agent->takeFrames().size(), sets + 3);
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + EASY, "CMD_ID_REFLECT " + FULL,
                                      "CMD_ID_ERRORPOPUP " + popup}));
}

void tst_ShutdownParamActions::noToastAfterAFailedRedisplay_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("apply") << "ACT_SHUTDOWN_PARAMETER_SETTING_APPLY";
    QTest::newRow("cancel") << "ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL";
}

// The redisplay's reading is refused by the reply check (not converted):
// its popup is the only message.
void tst_ShutdownParamActions::noToastAfterAFailedRedisplay()
{
    QFETCH(QString, action);
    // Result 0 says success, but the second group holds no number and does not end, so the
    // console's own check has to turn the reply down. The writes of the apply still get result 0,
    // which leaves the redisplay as the failing step.
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("GET_SHUTDOWN_PARAM(")
                   ? QStringLiteral("RES_GET_SHUTDOWN_PARAM{0}{x")
                   : agentAnswer(inner);
    });
    QVERIFY(!run(action.toLatin1().constData(), FULL, " "));
    // The reading comes before the screen change, so no CMD_ID_CHANGE is expected, and the toast
    // that otherwise closes an apply or a cancel must be left out.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 23"});
}

void tst_ShutdownParamActions::failedExchanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expectedTold");
    // Seven actions times three failures make 21 rows. The order of the messages is checked too: a
    // logged-out reply changes the screen before the popup, while a lost connection shows the
    // popup first.
    for (const char *action :
         {"ACT_SHUTDOWN_PARAMETER_SETTING_DSP", "ACT_SHUTDOWN_PARAMETER_SETTING_APPLY",
          "ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", "ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST",
          "ACT_OPTION_SETTING_DSP", "ACT_OPTION_SETTING_APPLY", "ACT_OPTION_SETTING_CANCEL"}) {
        QTest::addRow("%s, busy adapter", action) << action << "empty" << QStringList{};
        QTest::addRow("%s, logged out", action)
            << action << "-2"
            << QStringList{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST", "CMD_ID_ERRORPOPUP 21"};
        QTest::addRow("%s, connection lost", action)
            << action << "transport"
            << QStringList{"CMD_ID_ERRORPOPUP 22", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
    }
}

// However a request fails, the page is not shown and nothing is reported as
// done; the failure's own message is the only one.
void tst_ShutdownParamActions::failedExchanges()
{
    QFETCH(QString, action);
    QFETCH(QString, failure);
    QFETCH(QStringList, expectedTold);
    // Two words select special failures. Other texts are the agent's error code, so "-2" becomes
    // setCommuError(-2).
    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else
        agent->setCommuError(failure.toInt());
    // The option actions are given the FULL screen as well, which makes no difference because no
    // page is shown after a failure. No data text is passed, whereas the parameter apply tests
    // pass a blank.
    QVERIFY(!run(action.toLatin1().constData(), FULL));
    QCOMPARE(takeTold(), expectedTold);
    // The option apply's own request is its first; nothing is sent after a
    // failed one.
    const int sets = action == "ACT_OPTION_SETTING_APPLY" && failure != "transport" ? 1 : 0;
    // The filter finds "SET_" anywhere in a request, and the names of the reads do not contain it.
    // After a lost connection the write does not reach the agent, hence 0 in that case.
    QCOMPARE(agent->takeSent().filter("SET_").size(), sets);
}

void tst_ShutdownParamActions::cancelShowsTheAgentsValues()
{
    // 999 differs from the agent's 240, so finding it at the end shows that the redisplay fills
    // the plain items and leaves the SET items alone.
    table->setDataClassVar("ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME", 999);
    QVERIFY(run("ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL", EASY));
    // Nothing is written to the agent; the edits stay in the table.
    QCOMPARE(frames(), displayFrames(0, "ups1"));
    // The messages are those of a normal display, closed by toast 1 where the apply uses toast 0.
    QCOMPARE(takeTold(),
             (QStringList{"CMD_ID_CHANGE " + EASY, "CMD_ID_REFLECT " + FULL, "CMD_ID_TOAST 1"}));
    QCOMPARE(item("ITEM_SHUTDOWN_PARAM_SET_WAIT_TIME").toInt(), 999);
}

void tst_ShutdownParamActions::scriptListFetchesAndShows_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("full page") << FULL;
    QTest::newRow("easy page") << EASY;
}

void tst_ShutdownParamActions::scriptListFetchesAndShows()
{
    QFETCH(QString, screen);
    // The model shares the table with the action: the fetch fills the table, and updateData() then
    // builds the rows from it.
    ShutdownParamScriptInfoModel model(table.get());
    QCOMPARE(model.rowCount(), 0);
    run("ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", screen);
    QCOMPARE(frames(),
             (QList<QStringList>{{"ScriptExecutionController GET_SHUTDOWN_SCRIPT_INFO_LIST"}}));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + screen});

    QSignalSpy reset(&model, &QAbstractItemModel::rowsInserted);
    model.updateData();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{0, "dspIndex"}, {1, "scriptName"}}));
    // The agent's order, duplicates kept.
    QCOMPARE(model.get(0).toMap(), (QVariantMap{{"dspIndex", 1}, {"scriptName", "stop db"}}));
    QCOMPARE(model.data(model.index(1), 1).toString(), QStringLiteral("notify"));
    // dspIndex is the row's place counted from 1 and not the agent's number: row 0 shows 1
    // although the agent sent 2 for it. In row 2 both happen to be 3.
    QCOMPARE(model.data(model.index(2), 0).toInt(), 3);
    // Valid rows are 0 to 2 and valid roles 0 and 1. One step outside gives an invalid QVariant.
    QVERIFY(!model.get(-1).isValid());
    QVERIFY(!model.get(3).isValid());
    QVERIFY(!model.data(model.index(0), 2).isValid());

    // A failed fetch keeps the list read before.
    agent->setCommuError(-3);
    run("ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", screen);
    model.updateData();
    QCOMPARE(model.rowCount(), 3);

    // The error must be lifted first, or the next reply would count as failed and the old list
    // would stay. The new answer has result 0 and no groups: a successful reading of an empty
    // list, which clears the rows where the failure above did not.
    agent->setCommuError(0);
    agent->setAnswer([](const QString &inner) {
        return inner == "GET_SHUTDOWN_SCRIPT_INFO_LIST"
                   ? QStringLiteral("RES_GET_SHUTDOWN_SCRIPT_INFO_LIST{0}")
                   : agentAnswer(inner);
    });
    run("ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST", screen);
    model.updateData();
    QCOMPARE(model.rowCount(), 0);
}

void tst_ShutdownParamActions::optionDisplayReadsAndShows_data()
{
    QTest::addColumn<QString>("data");
    QTest::newRow("from the menu") << "";
    // The data text has no effect on the option screen: "3" leads to the same single request as an
    // empty text, unlike on the parameter pages, where it picks a set.
    QTest::newRow("any data text") << "3";
}

void tst_ShutdownParamActions::optionDisplayReadsAndShows()
{
    QFETCH(QString, data);
    QVERIFY(run("ACT_OPTION_SETTING_DSP", OPTIONS, data));
    QCOMPARE(frames(), OPTION_READ);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + OPTIONS});
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_EMERGENCY_SHUTDOWN").toInt(), 1);
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_COM_ERROR_SHUTDOWN").toInt(), 0);
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_BYPASS").toInt(), 1);
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_CONNECTING_CAPACITY_OVER").toInt(), 2);
    // The automatic test's flags are not in the reply.
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_AUTO_TEST_BATTERY_ERROR").toInt(), 0);
    QCOMPARE(item("ITEM_SHUTDOWN_OPTION_AUTO_TEST_HARDWARE_ERROR").toInt(), 0);
}

void tst_ShutdownParamActions::optionApplySendsEveryOptionInOrder_data()
{
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<QString>("arguments");
    // The numbers are indexes into OPTION_ITEMS and so also places in the argument list: 0 and 17
    // put a 1 in the first and the last of the eighteen places.
    QTest::newRow("first and last") << QList<int>{0, 17} << "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";
    QTest::newRow("none") << QList<int>{} << "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    QTest::newRow("every other") << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 17}
                                 << "0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1";
}

// The page writes the check states as booleans; the agent gets them as 1
// and 0 in its own order, then the screen is read again, then "Submitted".
void tst_ShutdownParamActions::optionApplySendsEveryOptionInOrder()
{
    QFETCH(QList<int>, on);
    QFETCH(QString, arguments);
    // Each option is written, the unchecked ones as false, so no argument depends on what the
    // table held before. In the row "every other", index 3 is in the list, gives true and ends as
    // a 1 in the fourth place.
    for (int i = 0; i < OPTION_ITEMS.size(); ++i)
        table->setDataClassVar("ITEM_SHUTDOWN_OPTION_SET_" + OPTION_ITEMS[i], on.contains(i));
    QVERIFY(run("ACT_OPTION_SETTING_APPLY", OPTIONS));
    QCOMPARE(frames(),
             QList<QStringList>{{"ShtdnController SET_SHUTDOWN_OPTION(" + arguments + ")"}} +
                 OPTION_READ);
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + OPTIONS, "CMD_ID_TOAST 0"}));
}

// The agent could not write its options file: the error popup after the
// agent's options are shown again; no "Submitted", and the page is told the
// apply failed.
void tst_ShutdownParamActions::refusedOptionsAreNeverSubmitted()
{
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("SET_SHUTDOWN_OPTION(")
                   ? QStringLiteral("RES_SET_SHUTDOWN_OPTION{-1}")
                   : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_OPTION_SETTING_APPLY", OPTIONS));
    // The two frames are the refused write and the reading that follows it.
    QCOMPARE(frames().size(), 2);
    // "The settings could not be saved."
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + OPTIONS, "CMD_ID_ERRORPOPUP 16"}));
}

void tst_ShutdownParamActions::optionCancelOnlyReads()
{
    // The edit sits in a SET item. A cancel that wrote it would show a SET_SHUTDOWN_OPTION frame
    // ahead of the read.
    table->setDataClassVar("ITEM_SHUTDOWN_OPTION_SET_BYPASS", true);
    QVERIFY(run("ACT_OPTION_SETTING_CANCEL", OPTIONS));
    QCOMPARE(frames(), OPTION_READ);
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + OPTIONS, "CMD_ID_TOAST 1"}));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class definition.
QTEST_MAIN(tst_ShutdownParamActions)
#include "tst_shutdownparamactions.moc"
