// The shutdown script screen's actions and models against a fake agent that
// answers through the agent's own reply converters.
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "CryptCodec.h"
#include "RecordMetaTypes.h"
#include "script/ListAction.h"
#include "script/ScriptCharCodeModel.h"
#include "script/ScriptCommandTypeModel.h"
#include "script/ScriptFilePathModel.h"
#include "script/ScriptListModel.h"
#include "script/ScriptShutdownModel.h"
#include "script/TextCodecOrder.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace consolerig;

namespace {

// Serves both as the default target of run() and as the screen name that the expected
// "CMD_ID_CHANGE" lines end with.
const QString SCREEN = QStringLiteral("SCREEN_ID_SCRIPT_SETTING");
// Installed as the codec's key for the whole run, so that plainOf() can decrypt what the console
// encrypted before sending.
const QByteArray TEST_KEY = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// The arguments of a bus text "NAME(a,"b",...)", quotes taken off; commas
// inside quotes do not split.
QStringList argumentsOf(const QString &inner)
{
    const int open = inner.indexOf('(');
    if (open < 0)
        return {};
    // Cuts off the name, the opening bracket and the last character, which is taken to be the
    // closing bracket. For "F(a,b)" open is 1 and the size 6, so three characters from position 2
    // remain: "a,b".
    const QString body = inner.mid(open + 1, inner.size() - open - 2);
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QChar c : body) {
        // The quote itself is dropped, so "" becomes an empty argument and a quoted number looks
        // the same as a bare one.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // No comma follows the last argument, so it is added here. Two commas thus give three entries,
    // an empty last argument still counts, and "F()" gives one empty entry.
    out << current;
    return out;
}

// The fake agent's state and replies. A test sets the fields to choose how the next requests end;
// the defaults stand for an idle agent that accepts everything.
struct AgentScripts
{
    // 1 means that a test run is going on: the result query reports it and a new simulation is
    // refused with "Busy Error". 0 means idle.
    int execStatus = 0;
    // If not empty, it takes precedence over execStatus in the result query: the reply is then -1
    // with status 0 and this text.
    QString execError;
    // Result code put into the reply to SET_SCRIPT_SETTING; the refusal test uses -1 and -7, and 0
    // is success.
    int setResult = 0;
    int deleteResult = 0;

    // Maps one request text to one reply text. Requests without arguments are compared whole,
    // those with arguments by their prefix including the bracket, so that a longer command name
    // cannot match by accident.
    QString answer(const QString &inner) const
    {
        // Neither the numbers (3, 1, 7) nor the addresses are in ascending order, so a test that
        // expects web, db, nas also shows that the console keeps the agent's order.
        if (inner == "GET_SCRIPT_INFO_LIST")
            return "RES_GET_SCRIPT_INFO_LIST{0}{3,\"web\",1,\"10.0.0.3\",3}"
                   "{1,\"db\",0,\"10.0.0.1\",1}{7,\"nas\",1,\"10.0.0.7\",4}";
        if (inner == "GET_SCRIPT_LIST")
            return "RES_GET_SCRIPT_LIST{0}{\"down.usc\"}{\"halt.usc\"}";
        // Script 7 is the one script that can be loaded; another number gets -1. Its four
        // credential fields are empty.
        if (inner.startsWith("GET_SCRIPT_SETTING("))
            return inner == "GET_SCRIPT_SETTING(7)"
                       ? "RES_GET_SCRIPT_SETTING{0}{\"nas\",4,\"10.0.0.7\",2,\"UTF-8\",\"\",\"\","
                         "\"\",\"\",2,30,\"halt.usc\",180,1,3}"
                       : "RES_GET_SCRIPT_SETTING{-1}";
        if (inner == "GET_SCRIPT_EXEC_RESULT")
            return execError.isEmpty()
                       ? QString("RES_GET_SCRIPT_EXEC_RESULT{0}{%1,\"\"}").arg(execStatus)
                       : "RES_GET_SCRIPT_EXEC_RESULT{-1}{0,\"" + execError + "\"}";
        if (inner.startsWith("SET_SCRIPT_SETTING("))
            return QString("RES_SET_SCRIPT_SETTING{%1}").arg(setResult);
        if (inner.startsWith("DELETE_SCRIPT_SETTING("))
            return QString("RES_DELETE_SCRIPT_SETTING{%1}").arg(deleteResult);
        if (inner.startsWith("EXEC_SCRIPT_SIMULATION("))
            return execStatus == 1 ? "RES_EXEC_SCRIPT_SIMULATION{-1}{\"Busy Error\"}"
                                   : "RES_EXEC_SCRIPT_SIMULATION{0}";
        // Any other request is accepted under its own name without the arguments:
        // SWAP_SCRIPT_SETTING_PRIORITY(1,3) is answered with RES_SWAP_SCRIPT_SETTING_PRIORITY{0}.
        const int open = inner.indexOf('(');
        return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
    }
};

// Both list requests are expected in a single frame. They stand here in sorted order, so a test
// sorts the received frame before comparing and does not depend on the order of sending.
const QStringList LIST_FRAME{"ScriptExecutionController GET_SCRIPT_INFO_LIST",
                             "ScriptExecutionController GET_SCRIPT_LIST"};

} // namespace

// One bench is opened and closed around each test function and each data row, so no table content,
// link state or sent request carries over. Tests drive an action with run(), then look at three
// things: what reached the agent, what the view was told, and what the data table holds.
class tst_ScriptActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void displayFetchesListAndFiles();
    void modifyLoadsTheScript_data();
    void modifyLoadsTheScript();
    void modifyWithoutANumberSendsNothing_data();
    void modifyWithoutANumberSendsNothing();
    void newNeedsNoAgent();
    void applySendsEncryptedCredentials_data();
    void applySendsEncryptedCredentials();
    void refusalsShowTheErrorNotTheToast_data();
    void refusalsShowTheErrorNotTheToast();
    void applyRefusesAFileTheAgentDidNotOffer();
    void testSendsTwelveArgumentsAndPollsToTheEnd();
    void cancelsSendTheirRequests();
    void swapSendsBothNumbersThenTheList();
    void lostLinkDuringCancelReturnsToAgentList();

    void listModelMovesRows();
    void filePathModelRepeatsTheAgentsList();
    void choiceModels();
    void codecOrder();
    void listActionHandsTheEntryToTheView();

private:
    // Returns the controller's verdict on the action; the tests read false as a refusal or a
    // failure.
    bool run(const char *action, const QString &data = QString(), const QString &screen = SCREEN);
    QVariant item(const char *name) const { return table->getDataClassVar(QLatin1String(name)); }
    void set(const char *name, const QVariant &value) { table->setDataClassVar(name, value); }
    void typeCredentials(const QStringList &four);
    void fillApplyForm(const QString &file = QStringLiteral("down.usc"));
    // The cipher is Base64 text, so Latin-1 loses nothing on the way in; the result must be read
    // as UTF-8 for the non-ASCII password to compare equal.
    QString plainOf(const QString &cipher) const
    {
        return QString::fromUtf8(CryptCodec().decrypt(cipher.toLatin1()));
    }

    // Stands in for the installation root. The directory is removed together with this object, so
    // it outlasts all the tests.
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
    // Read at the moment of each request, so a change in the middle of a test applies from the
    // next request on.
    AgentScripts scripts;
};

void tst_ScriptActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Must be set before init() opens the first bench, so that nothing started there sees a root
    // from the caller's environment.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
    // The key is static and shared by the whole process, hence the restore in cleanupTestCase().
    CryptCodec::ENCRYPT_KEY = TEST_KEY;
}

void tst_ScriptActions::cleanupTestCase()
{
    CryptCodec::ENCRYPT_KEY = CryptCodec::DEFAULT_ENCRYPT_KEY;
}

void tst_ScriptActions::init()
{
    // Back to the idle, accepting agent; otherwise a refusal code set by one data row would decide
    // the result of the next.
    scripts = AgentScripts();
    QVERIFY(openBench());
    // Captures this, not a copy of scripts: a copy would freeze the replies at their defaults and
    // ignore what the tests set later.
    agent->setAnswer([this](const QString &inner) { return scripts.answer(inner); });
}

void tst_ScriptActions::cleanup()
{
    closeBench();
}

bool tst_ScriptActions::run(const char *action, const QString &data, const QString &screen)
{
    // The screen goes in as the event's target and the argument, such as a script number, as its
    // value. The tests check agent and table straight after this call, so they count on the action
    // being finished when it returns.
    EventData event;
    event.target = screen;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

// Expects exactly this order: user, password, administrator, administrator's password. It is also
// the order of arguments 6 to 9 in SET_SCRIPT_SETTING. Fewer than four entries would break at().
void tst_ScriptActions::typeCredentials(const QStringList &four)
{
    set("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_ID", four.at(0));
    set("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD", four.at(1));
    set("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_ID", four.at(2));
    set("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD", four.at(3));
}

// Leaves a complete form for a script numbered -1, but no credentials; those come from
// typeCredentials(). A failing QVERIFY in here ends this helper, not the test that called it.
void tst_ScriptActions::fillApplyForm(const QString &file)
{
    // The list the screen was shown with, so that the file is one offered.
    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    // Drops the traffic of the display action, so that the caller sees just what its own action
    // causes.
    agent->takeSent();
    takeTold();
    set("ITEM_SCRIPT_SETTING_SCRIPT_NUMBER_SET", -1);
    set("ITEM_SCRIPT_SETTING_SCRIPT_NAME_SET", "new one");
    set("ITEM_SCRIPT_SETTING_COMMAND_TYPE_SET", 3);
    set("ITEM_SCRIPT_SETTING_DEVICE_IP_ADDRESS_SET", "127.0.0.1");
    set("ITEM_SCRIPT_SETTING_OS_CLOSE_MODE_SET", 2);
    set("ITEM_SCRIPT_SETTING_CHAR_CODE_SET", "UTF-8");
    set("ITEM_SCRIPT_SETTING_CONNECT_RETRY_COUNT_SET", 1);
    set("ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_SET", 20);
    set("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_SET", file);
    set("ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_EXEC_TIME_SET", 120);
    set("ITEM_SCRIPT_SETTING_SHUTDOWN_COMMAND_USE_SET", 1);
}

void tst_ScriptActions::displayFetchesListAndFiles()
{
    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    QList<QStringList> frames = agent->takeFrames();
    QCOMPARE(frames.size(), 1);
    // The order inside the frame is left open; that there is one frame with both requests is not.
    std::sort(frames[0].begin(), frames[0].end());
    QCOMPARE(frames.at(0), LIST_FRAME);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    QCOMPARE(table->getDataClassVarList("ITEM_SCRIPT_SETTING_INFO_LIST").size(), 3);
    QCOMPARE(table->getDataClassVarList("ITEM_SCRIPT_SETTING_FILE_LIST").size(), 2);
}

// The same script is loaded in both rows; what differs is whether the agent reports a run, which
// decides if the test button may be used.
void tst_ScriptActions::modifyLoadsTheScript_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("mayTest");
    QTest::newRow("no test running") << 0 << true;
    QTest::newRow("a test running") << 1 << false;
}

void tst_ScriptActions::modifyLoadsTheScript()
{
    QFETCH(int, status);
    QFETCH(bool, mayTest);
    scripts.execStatus = status;
    QVERIFY(run("ACT_SCRIPT_SETTING_MODIFY", "7"));
    // Here the order counts: first the setting, then the state of a possibly running test.
    QCOMPARE(agent->takeSent(), (QStringList{"GET_SCRIPT_SETTING(7)", "GET_SCRIPT_EXEC_RESULT"}));
    QCOMPARE(item("ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET").toString(), QStringLiteral("nas"));
    QCOMPARE(item("ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET").toInt(), 4);
    QCOMPARE(item("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET").toString(),
             QStringLiteral("halt.usc"));
    QCOMPARE(item("ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET").toString(), QString());
    // Despite its name, the item is true when a test may be started and false while one runs.
    QCOMPARE(item("ITEM_SCRIPT_SIM_GRAY").toBool(), mayTest);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
}

void tst_ScriptActions::modifyWithoutANumberSendsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    // Two actions with four bad values each make eight rows.
    for (const char *action : {"ACT_SCRIPT_SETTING_MODIFY", "ACT_SCRIPT_SETTING_DELETE"}) {
        QTest::addRow("%s empty", action) << action << "";
        QTest::addRow("%s word", action) << action << "x";
        QTest::addRow("%s negative", action) << action << "-1";
        // Script 7 exists in the fake agent, so a lenient parse of "7 " would load it and be
        // noticed.
        QTest::addRow("%s with a blank", action) << action << "7 ";
    }
}

// Script 0 may be a real script: a malformed number must not load or
// delete it.
void tst_ScriptActions::modifyWithoutANumberSendsNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QVERIFY(!run(action.toLatin1().constData(), data));
    // The refusal must come before anything is sent, and it is silent: no popup and no screen
    // change either.
    QCOMPARE(agent->takeSent(), QStringList());
    QCOMPARE(takeTold(), QStringList());
}

void tst_ScriptActions::newNeedsNoAgent()
{
    // Fills the items with script 7 first; without that, the empty values checked below would
    // prove nothing.
    QVERIFY(run("ACT_SCRIPT_SETTING_MODIFY", "7"));
    takeTold();
    agent->takeSent();
    // With the link cut, the action can succeed just if it asks the agent for nothing.
    logon->disconnectFromServer();
    QVERIFY(run("ACT_SCRIPT_SETTING_NEW"));
    QCOMPARE(agent->takeSent(), QStringList());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    QCOMPARE(item("ITEM_SCRIPT_SETTING_SCRIPT_NAME_GET").toString(), QString());
    QCOMPARE(item("ITEM_SCRIPT_SETTING_SCRIPT_FILE_PATH_GET").toString(), QString());
    QCOMPARE(item("ITEM_SCRIPT_SETTING_COMMAND_TYPE_GET").toString(), QString());
    // The timeout is reset to the number 0, while name, path and command type become empty text.
    QCOMPARE(item("ITEM_SCRIPT_SETTING_CONNECT_TIMEOUT_GET"), QVariant(0));
}

// The second row covers text whose UTF-8 form is longer than its character count, together with an
// empty administrator pair; the last row sends no credentials at all.
void tst_ScriptActions::applySendsEncryptedCredentials_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("ASCII") << QStringList{"vyxtest", "s3cret pass", "root", "r00t!"};
    QTest::newRow("non-ASCII password")
        << QStringList{"vyxtest", QString::fromUtf8("pässwörd-密码"), "", ""};
    QTest::newRow("all empty: stored ones kept") << QStringList{"", "", "", ""};
}

void tst_ScriptActions::applySendsEncryptedCredentials()
{
    QFETCH(QStringList, typed);
    fillApplyForm();
    typeCredentials(typed);
    QVERIFY(run("ACT_SCRIPT_SETTING_APPLY"));
    const QStringList sent = agent->takeSent();
    QCOMPARE(sent.size(), 3); // the setting, then the list again (two commands)
    QVERIFY2(sent.at(0).startsWith("SET_SCRIPT_SETTING("), qPrintable(sent.at(0)));
    const QStringList arguments = argumentsOf(sent.at(0));
    // Number first, credentials at 6 to 9, script file at 12. A shifted argument would put a value
    // into the wrong field of the agent's setting, so count and positions are both checked.
    QCOMPARE(arguments.size(), 15);
    QCOMPARE(arguments.at(0), QStringLiteral("-1"));
    QCOMPARE(arguments.at(12), QStringLiteral("down.usc"));
    for (int i = 0; i < 4; ++i) {
        const QString cipher = arguments.at(6 + i);
        // An empty entry must travel as an empty argument, not as the cipher of an empty text,
        // which would look like a new value.
        if (typed.at(i).isEmpty()) {
            QCOMPARE(cipher, QString());
            continue;
        }
        QVERIFY(!cipher.contains(typed.at(i)));
        // The decoded cipher must consist of whole 16-byte blocks. An empty one would pass this
        // check too, but fails the comparison of the plain text below.
        QCOMPARE(QByteArray::fromBase64(cipher.toLatin1()).size() % 16, 0);
        QCOMPARE(plainOf(cipher), typed.at(i));
    }
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_TOAST 0"}));
    // Nothing of the credentials is left behind.
    for (const char *name :
         {"ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_ID",
          "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD",
          "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_ID",
          "ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD",
          "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_SET", "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_SET",
          "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_SET",
          "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_SET"})
        QCOMPARE(item(name).toString(), QString());
}

// "sent" holds the request names without arguments, "told" the exact messages to the view, and
// "code" the agent's result. The popup depends on the code: -1 leads to 999, -7 to 16.
void tst_ScriptActions::refusalsShowTheErrorNotTheToast_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("code");
    QTest::newRow("apply") << "ACT_SCRIPT_SETTING_APPLY"
                           << "" << QStringList{"SET_SCRIPT_SETTING"}
                           << QStringList{"CMD_ID_ERRORPOPUP 999"} << -1;
    // The list comes again, still with the script.
    QTest::newRow("delete") << "ACT_SCRIPT_SETTING_DELETE"
                            << "3"
                            << QStringList{"DELETE_SCRIPT_SETTING", "GET_SCRIPT_INFO_LIST",
                                           "GET_SCRIPT_LIST"}
                            << QStringList{"CMD_ID_ERRORPOPUP 999", "CMD_ID_CHANGE " + SCREEN}
                            << -1;
    // The agent's disk refused the change: "The settings could not be saved."
    QTest::newRow("apply not saved")
        << "ACT_SCRIPT_SETTING_APPLY"
        << "" << QStringList{"SET_SCRIPT_SETTING"} << QStringList{"CMD_ID_ERRORPOPUP 16"} << -7;
    // As with the other delete refusal, the error comes first and the reloaded list after it.
    QTest::newRow("delete not saved")
        << "ACT_SCRIPT_SETTING_DELETE"
        << "3" << QStringList{"DELETE_SCRIPT_SETTING", "GET_SCRIPT_INFO_LIST", "GET_SCRIPT_LIST"}
        << QStringList{"CMD_ID_ERRORPOPUP 16", "CMD_ID_CHANGE " + SCREEN} << -7;
}

void tst_ScriptActions::refusalsShowTheErrorNotTheToast()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, told);
    QFETCH(int, code);
    // Used for the delete rows too, where the form is not needed but does no harm: its own traffic
    // is already dropped.
    fillApplyForm();
    typeCredentials({"u", "p", "", ""});
    // Both codes are set, since each row's action asks for one of them and leaves the other
    // unused.
    scripts.setResult = code;
    scripts.deleteResult = code;
    QVERIFY(!run(action.toLatin1().constData(), data));
    QStringList names;
    for (const QString &inner : agent->takeSent())
        names << inner.left(inner.indexOf('(') < 0 ? inner.size() : inner.indexOf('('));
    // The first entry stays in place, because the request itself must precede the reload; the two
    // list requests after it may come in either order.
    std::sort(names.begin() + 1, names.end());
    QCOMPARE(names, sent);
    QCOMPARE(takeTold(), told);
    if (action.endsWith("APPLY"))
        QCOMPARE(item("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD").toString(), QString());

    // Accepted, the same requests end with their toast.
    scripts.setResult = 0;
    // This second apply runs with empty credentials, as the refused one has already cleared them.
    scripts.deleteResult = 0;
    QVERIFY(run(action.toLatin1().constData(), data));
    // The toast must be the last message, after any screen change: number 0 for apply, 2 for
    // delete.
    QCOMPARE(takeTold().last(),
             QStringLiteral("CMD_ID_TOAST ") + (action.endsWith("APPLY") ? "0" : "2"));
}

// The display action offered down.usc and halt.usc. Any other path is stopped in the console,
// before a request is sent, and the typed password is cleared on this way out as well.
void tst_ScriptActions::applyRefusesAFileTheAgentDidNotOffer()
{
    fillApplyForm(QStringLiteral("../../etc/passwd"));
    typeCredentials({"u", "p", "", ""});
    QVERIFY(!run("ACT_SCRIPT_SETTING_APPLY"));
    QCOMPARE(agent->takeSent(), QStringList());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
    QCOMPARE(item("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD").toString(), QString());
}

void tst_ScriptActions::testSendsTwelveArgumentsAndPollsToTheEnd()
{
    // Loads the offered files, among them the down.usc chosen below.
    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    set("ITEM_SCRIPT_SETTING_EXEC_COMMAND_TYPE", 3);
    set("ITEM_SCRIPT_SETTING_EXEC_DEVICE_IP_ADDRESS", "127.0.0.1");
    set("ITEM_SCRIPT_SETTING_EXEC_OS_CLOSE_MODE", 2);
    set("ITEM_SCRIPT_SETTING_EXEC_CHAR_CODE", "UTF-8");
    set("ITEM_SCRIPT_SETTING_EXEC_CONNECT_RETRY_COUNT", 0);
    set("ITEM_SCRIPT_SETTING_EXEC_CONNECT_TIMEOUT", 10);
    set("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_FILE_PATH", "down.usc");
    set("ITEM_SCRIPT_SETTING_EXEC_TIME", 60);
    // The last test's answer is still there; it must not travel.
    set("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT", "success");
    typeCredentials({"vyxtest", "pw", "", ""});
    agent->takeSent();
    takeTold();
    QVERIFY(run("ACT_SCRIPT_SETTING_TEST"));
    const QStringList sent = agent->takeSent();
    QCOMPARE(sent.size(), 1);
    const QStringList arguments = argumentsOf(sent.at(0));
    // Unlike the setting, a test carries neither number nor name, so the positions differ: the
    // address is at 1, user and password are at 4 and 5, the file is at 10.
    QCOMPARE(arguments.size(), 12);
    QCOMPARE(arguments.at(1), QStringLiteral("127.0.0.1"));
    QCOMPARE(plainOf(arguments.at(4)), QStringLiteral("vyxtest"));
    QCOMPARE(plainOf(arguments.at(5)), QStringLiteral("pw"));
    QCOMPARE(arguments.at(10), QStringLiteral("down.usc"));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // Both the typed copy and the one prepared for sending must be gone once the request is out.
    QCOMPARE(item("ITEM_LOCALDATA_SCRIPT_SETTING_LOGIN_USER_PASSWORD").toString(), QString());
    QCOMPARE(item("ITEM_SCRIPT_SETTING_EXEC_LOGIN_USER_PASSWORD").toString(), QString());

    // The refresh while it runs, and after it ended with and without error.
    struct Poll
    {
        // The first two fields feed the fake agent, the last two are what the screen must show for
        // them.
        int status;
        QString error;
        bool mayTest;
        QString shown;
    };
    // The running state comes twice to show that repeated polling changes nothing. An ended run
    // shows "success" without an error text, otherwise the agent's text itself.
    const Poll polls[] = {{1, "", false, "Testing..."},
                          {1, "", false, "Testing..."},
                          {0, "", true, "success"},
                          {0, "Connection refused", true, "Connection refused"}};
    for (const Poll &poll : polls) {
        scripts.execStatus = poll.status;
        scripts.execError = poll.error;
        QVERIFY(run("ACT_SCRIPT_SETTING_SIM_RESULT_UPDATE"));
        QCOMPARE(agent->takeSent(), QStringList{"GET_SCRIPT_EXEC_RESULT"});
        QCOMPARE(item("ITEM_SCRIPT_SIM_GRAY").toBool(), poll.mayTest);
        QCOMPARE(item("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT").toString(), poll.shown);
        // Each poll tells the view twice, the change first and then the reflect message.
        QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_REFLECT " + SCREEN}));
    }

    // Refused while another run goes on: the agent's reason, no run.
    scripts.execStatus = 1;
    // The refused start replaces the result left by the last poll, so the user sees why nothing
    // runs.
    QVERIFY(!run("ACT_SCRIPT_SETTING_TEST"));
    QCOMPARE(item("ITEM_SCRIPT_SETTING_EXEC_SCRIPT_SIMURATION_RSLT").toString(),
             QStringLiteral("Busy Error"));
}

void tst_ScriptActions::cancelsSendTheirRequests()
{
    // The action reports false and tells the view nothing although the fake agent accepts CANCEL;
    // what counts here is the request on the bus.
    QVERIFY(!run("ACT_SCRIPT_SETTING_SIM_CANCEL"));
    QCOMPARE(agent->takeFrames(), QList<QStringList>{{"ScriptExecutionController CANCEL"}});
    // Empties the record, so that the check below speaks for the second cancel alone, which stays
    // within the console.
    agent->takeSent();
    QCOMPARE(takeTold(), QStringList());
    QVERIFY(run("ACT_SCRIPT_SETTING_CANCEL"));
    QCOMPARE(agent->takeSent(), QStringList());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_TOAST 1"});
}

void tst_ScriptActions::swapSendsBothNumbersThenTheList()
{
    set("ITEM_REPLACE_SCRIPT_NUMBER_FIRST", 1);
    set("ITEM_REPLACE_SCRIPT_NUMBER_SECOND", 3);
    QVERIFY(run("ACT_SCRIPT_SETTING_REPLACE"));
    QList<QStringList> frames = agent->takeFrames();
    // The swap travels in a frame of its own and the list is fetched in the next one, so the list
    // shows the order after the swap.
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0),
             QStringList{"ScriptExecutionController SWAP_SCRIPT_SETTING_PRIORITY(1,3)"});
    std::sort(frames[1].begin(), frames[1].end());
    QCOMPARE(frames.at(1), LIST_FRAME);
    // No toast: the list is the confirmation.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
}

void tst_ScriptActions::lostLinkDuringCancelReturnsToAgentList()
{
    logon->disconnectFromServer();
    QVERIFY(!run("ACT_SCRIPT_SETTING_SIM_CANCEL"));
    const QStringList told = takeTold();
    // Looks for the two messages one by one, leaving open their order and whether others come with
    // them.
    QVERIFY2(told.contains("CMD_ID_ERRORPOPUP 22"), qPrintable(told.join('|')));
    QVERIFY2(told.contains("CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"), qPrintable(told.join('|')));
}

void tst_ScriptActions::listModelMovesRows()
{
    // Built before any display action, so the table has no list yet: no rows, and an invalid value
    // instead of a failure.
    ScriptListModel empty(table.get());
    QCOMPARE(empty.getMaxRow(), 0);
    QVERIFY(!empty.get(0).isValid());

    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    ScriptListModel model(table.get());
    // Reads the rows anew at each call, as the model is captured by reference.
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < model.getMaxRow(); ++i)
            out << model.get(i).toMap().value("name").toString();
        return out;
    };
    QCOMPARE(names(), (QStringList{"web", "db", "nas"}));
    QCOMPARE(model.roleNames().value(Qt::UserRole + 1), QByteArray("no"));
    // Moving row 1 up exchanges it with row 0: web, db, nas becomes db, web, nas.
    model.replaceUp(1);
    QCOMPARE(names(), (QStringList{"db", "web", "nas"}));
    // The number travels with its record.
    QCOMPARE(model.get(0).toMap().value("no").toInt(), 2);
    // Three moves that have no partner row: the first row up, the last row down, and a row past
    // the end. Each must leave the order alone.
    model.replaceUp(0);
    model.replaceDown(2);
    model.replaceUp(3);
    QCOMPARE(names(), (QStringList{"db", "web", "nas"}));
    model.replaceDown(1);
    QCOMPARE(names(), (QStringList{"db", "nas", "web"}));
    // Rebuilds the rows from the table and so brings back the agent's order: the moves above
    // changed the model's own rows, not the table.
    model.updateData();
    QCOMPARE(names(), (QStringList{"web", "db", "nas"}));
    // Row 2 is nas, whose last field in the reply is 4; the model hands it out as text.
    QCOMPARE(model.data(model.index(2), Qt::UserRole + 5).toString(), QStringLiteral("4"));
    QVERIFY(!model.data(model.index(2), Qt::DisplayRole).isValid());
}

void tst_ScriptActions::filePathModelRepeatsTheAgentsList()
{
    ScriptFilePathModel model(table.get());
    // The table is still empty here, and the model takes in a later list when updateData() is
    // called.
    QCOMPARE(model.getMaxRow(), 0);
    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    model.updateData();
    // The second call must replace the rows, not append to them: two files, not four.
    model.updateData();
    QCOMPARE(model.getMaxRow(), 2);
    QCOMPARE(model.get(1).toMap().value("path").toString(), QStringLiteral("halt.usc"));
    QVERIFY(!model.get(-1).isValid());
    QVERIFY(!model.get(2).isValid());
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{Qt::UserRole + 1, "path"}}));
}

// Unknown names are treated differently by the models: a command type falls back to row 0, a
// character set gives -1. The comparison of command types is case-sensitive, so "telnet" counts as
// unknown.
void tst_ScriptActions::choiceModels()
{
    ScriptCommandTypeModel commands(table.get());
    QCOMPARE(commands.typeIndex("Telnet"), 4);
    QCOMPARE(commands.typeIndex("telnet"), 0);
    QCOMPARE(commands.typeIndex(""), 0);
    QCOMPARE(commands.rowCount(), 5);
    QVERIFY(!commands.data(commands.index(0), Qt::DisplayRole).isValid());
    QCOMPARE(commands.roleNames().value(Qt::UserRole + 1), QByteArray("scriptType"));
    ScriptShutdownModel shutdown(table.get());
    QCOMPARE(shutdown.data(shutdown.index(1), Qt::UserRole + 1).toString(),
             QString::fromUtf8("しない"));
    // A character set this console lacks is not silently another one.
    ScriptCharCodeModel codes(table.get());
    QCOMPARE(codes.typeIndex("no such codec"), -1);
    QCOMPARE(codes.data(codes.index(0), Qt::UserRole + 1).toString(), QStringLiteral("UTF-8"));
    QCOMPARE(codes.getStrTextCodecList(), orderedTextCodecNames());
}

void tst_ScriptActions::codecOrder()
{
    const QStringList names = orderedTextCodecNames();
    // Gives -1 for a name that is not in the list. The check that UTF-16LE is above 0 therefore
    // also shows that it is present.
    auto at = [&](const char *name) { return names.indexOf(QLatin1String(name)); };
    QVERIFY(at("UTF-8") == 0);
    QVERIFY(at("UTF-16LE") > 0);
    QVERIFY(at("UTF-16LE") < at("ISO-8859-1"));
    QVERIFY(at("ISO-8859-1") < at("ISO-8859-2"));
    // The parts are ordered by number: a plain text sort would put ISO-8859-15 before ISO-8859-9.
    QVERIFY(at("ISO-8859-9") < at("ISO-8859-15"));
    QVERIFY(at("ISO-8859-15") < at("Big5"));
    QVERIFY(at("Big5") < at("Shift_JIS"));
    // UTF-32 is among the rest.
    QVERIFY(at("UTF-32") > at("ISO-8859-16"));
    // Works on a copy, because removeDuplicates() alters the list; it returns how many entries it
    // took out.
    QStringList unique = names;
    QCOMPARE(unique.removeDuplicates(), 0);
}

void tst_ScriptActions::listActionHandsTheEntryToTheView()
{
    // An unknown screen is refused without a message to the view.
    QVERIFY(!run("ACT_LIST", "", "NO_SUCH_SCREEN"));
    QCOMPARE(takeTold(), QStringList());
    run("ACT_LIST", "", SCREEN);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_LIST_UPDATE " + SCREEN});
    QCOMPARE(agent->takeSent(), QStringList());
    AbstractAppData payload(QVariant{});
    // The same action under another event id than the run event is refused as well.
    QVERIFY(!AppEventTransmit::sendEventToController(ACT_LIST, EVT_ID_INIT, &payload,
                                                     QLatin1String("tst"), controller.get()));

    QVERIFY(run("ACT_SCRIPT_SETTING_DSP"));
    // Set up by hand with the bench's objects, so that its move methods can be called directly,
    // without an event.
    ListAction action;
    action.initParam(ACT_LIST, controller.get(), table.get(), logon.get(), search.get());
    const QString key = QStringLiteral("ITEM_SCRIPT_SETTING_INFO_LIST");
    const QList<QVariant> before = table->getDataClassVarList(key);
    // Changes the list in the table itself, unlike the moves in ScriptListModel: rows 0 and 1
    // change places.
    action.replaceDown(0, key);
    // Row 5 does not exist in a list of three, so this must change nothing; the comparisons below
    // cover both calls.
    action.replaceUp(5, key);
    const QList<QVariant> after = table->getDataClassVarList(key);
    QCOMPARE(after.at(0), before.at(1));
    QCOMPARE(after.at(1), before.at(0));
    QCOMPARE(after.at(2), before.at(2));
}

// Supplies main(). The moc output is included after it because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(tst_ScriptActions)
#include "tst_scriptactions.moc"
