// The actions of the command-sending, system-information and administrator
// information screens against a fake agent that answers through the agent's
// own reply converters.
#include "AbstractActionObject.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AbstractViewFactory.h"
#include "AbstractViewObject.h"
#include "AppActionFactory.h"
#include "AppController.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "ConsoleTransfer.h"
#include "ConvertUIData.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EscapeSequence.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "FakeAgent.h"
#include "MessageGrammar.h"
#include "RecordMetaTypes.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace consolerig;

// The values of a bus text read with a format, texts only.
QStringList texts(const std::string &text, const char *format)
{
    // Parse takes the address of a plain char pointer, so the text is copied into writable
    // storage. The terminating zero is added by hand, because copying from begin() to end() leaves
    // it out.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    // Working space for Parse, a little larger than the text itself. The pointers in values may
    // lead into this area or into buffer, so both have to stay alive until the loop below has
    // copied the texts into QStrings.
    std::vector<char> area(text.size() + 16);
    parameter values[DISPATCH_MAX_VALUES];
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    // A marker in place of an empty list makes a failed comparison show that the message did not
    // fit the format at all.
    if (Parse(&cursor, format, values, &areaCursor) != 0)
        return {QStringLiteral("<no match>")};
    QStringList out;
    // The number of values is taken from the format: "SEND_UPS_RAW_COMMAND(%s,%s)" has two percent
    // signs, so values[0] and values[1] are read. This holds only while each percent sign stands
    // for one value, and there must be no more than DISPATCH_MAX_VALUES of them.
    const int count = int(std::count(format, format + strlen(format), '%'));
    for (int i = 0; i < count; ++i) {
        // Values of another type are skipped, so the result can be shorter than count.
        if (values[i].type == PARAM_STRING)
            out << QString::fromUtf8(values[i].value.text);
    }
    return out;
}

// Builds the expected form of a text inside a message. The rows of fileOperations_data() insert
// the result without adding quotes, next to a hand-quoted "ups1", so they count on encode() to
// supply the surrounding quotes.
QString quoted(const QString &text)
{
    return QString::fromStdString(EscapeSequence::encode(text.toUtf8().toStdString()));
}

// The default reply for each request. Three requests get fixed data that the tests compare with
// later; the others get result 0 and no data block. For example, SET_ADMIN_INFO("a","b","c") is
// answered with RES_SET_ADMIN_INFO{0}. Matching is by prefix, so a new request whose name starts
// with one of the three would get that one's data.
QString standardAnswer(const QString &inner)
{
    if (inner.startsWith("GET_UPS_LIST"))
        return QStringLiteral("RES_GET_UPS_LIST{0}{\"ups1\",\"USB1\",\"Model\",0,0}");
    if (inner.startsWith("SEND_UPS_RAW_COMMAND"))
        return QStringLiteral("RES_SEND_UPS_RAW_COMMAND{0}{\"(230.0 229.0)\"}");
    if (inner.startsWith("GET_ADMIN_INFO"))
        return QStringLiteral("RES_GET_ADMIN_INFO{0}{\"Ann\",\"ann@example.org\",\"123\"}");
    // A request without parameters has no parenthesis, and then the whole text is the name.
    const int open = inner.indexOf('(');
    const QString name = open < 0 ? inner : inner.left(open);
    return "RES_" + name + "{0}";
}

} // namespace

// A test here puts its input into the table or the event, starts an action with run(), and then
// compares up to three things: the messages the agent received, the commands the views were told,
// and the values left in the table. The bench is opened and closed around each data row, so rows
// do not depend on each other.
class tst_MaintenanceActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: initTestCase() runs once before the tests, init() and
    // cleanup() around each test function and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void rawCommandReachesTheUpsUnchanged_data();
    void rawCommandReachesTheUpsUnchanged();
    void unansweredUpsShowsNoResponse();
    void failedSendLeavesNoOldAnswer_data();
    void failedSendLeavesNoOldAnswer();
    void sendWhileAnotherRequestWaitsSendsNothing();
    void commandSendingDisplayAndUpdate();
    void displayTransportFailureLandsOnTheAgentList();

    void fileOperations_data();
    void fileOperations();
    void failedSaveClosesTheProgressBox_data();
    void failedSaveClosesTheProgressBox();
    void systemInfoDisplayAndUpsSelect();

    void administratorInfoReadAndSet();
    void administratorInfoRefusedStoreIsNoSuccess();
    void administratorInfoFailedExchanges_data();
    void administratorInfoFailedExchanges();
    void administratorInfoOnlyOnRun_data();
    void administratorInfoOnlyOnRun();
    void administratorInfoCancel();

private:
    // Hands back the controller's result. In these tests only ACT_COMMAND_SEND_APPLY is expected
    // to give true, and only when its exchange worked; the other actions give false even on
    // success, so their outcome has to be read from the messages and the told commands.
    bool run(const char *action, const QString &data = QString(),
             QLatin1String eventId = EVT_ID_RUN);
    CommandClass *command(const char *entry, const char *name);
    // Gives a copy and leaves the record as it is. Tests that go on to a second step use
    // takeTold() instead, so that the next comparison sees new commands only.
    QStringList told() const { return views->told; }

    // The directory is removed with the test object, after the last test has run.
    QTemporaryDir root{QStringLiteral("/tmp/vm-XXXXXX")};
};

void tst_MaintenanceActions::initTestCase()
{
    // Checked first, because without a valid directory the path below would be of no use.
    QVERIFY(root.isValid());
    // The variable belongs to the whole process and is set before init() opens the first bench.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_MaintenanceActions::init()
{
    QVERIFY(openBench());
    // Tests that need other replies replace this function after init(); setting it here means the
    // next row starts from the default again.
    agent->setAnswer(standardAnswer);
}

void tst_MaintenanceActions::cleanup()
{
    closeBench();
}

// Wraps the data in an event and sends it straight to the controller. The payload is a local
// object and callers check the outcome as soon as this returns, so the action has to be finished
// by then.
bool tst_MaintenanceActions::run(const char *action, const QString &data, QLatin1String eventId)
{
    EventData event;
    event.target = QStringLiteral("SCREEN_ID_TEST");
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), eventId, &payload,
                                                   QLatin1String("tst"), controller.get());
}

// Looks up a command in the table in two steps, entry first and then command name. An unknown name
// at either step gives null.
CommandClass *tst_MaintenanceActions::command(const char *entry, const char *name)
{
    DataClass *found = table->dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

// Most rows hold characters that also have a role in the message text itself, such as the comma
// between values or the quotes around them. Each must come back exactly as typed once the message
// is parsed again.
void tst_MaintenanceActions::rawCommandReachesTheUpsUnchanged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain") << "Q1";
    // Leading and trailing spaces belong to the command, so trimming anywhere on the way would
    // fail this row.
    QTest::newRow("spaces kept") << "  I  ";
    QTest::newRow("comma") << "a,b";
    QTest::newRow("quotes") << "say \"hi\"";
    QTest::newRow("parentheses and brackets") << "f(x)][y";
    // The typed text ends in a single backslash. Sent unescaped, it would stand directly before
    // the closing quote and could be read as escaping it.
    QTest::newRow("backslash") << "back\\slash\\";
    QTest::newRow("line feed") << "one\ntwo";
    // Takes more bytes in UTF-8 than it has characters, so a length counted in the wrong unit
    // would show.
    QTest::newRow("non-ASCII") << QString::fromUtf8("電池 ü");
    QTest::newRow("long") << QString(3000, QLatin1Char('x'));
}

void tst_MaintenanceActions::rawCommandReachesTheUpsUnchanged()
{
    QFETCH(QString, typed);
    // The command text travels through the table, while the UPS id comes with the event.
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", typed);
    QVERIFY(run("ACT_COMMAND_SEND_APPLY", "ups1"));

    const QStringList sent = agent->takeSent();
    // The count is checked before first() is called, since first() must not be used on an empty
    // list.
    QCOMPARE(sent.size(), 1);
    // The UPS controller reads exactly two values: the UPS id and the text.
    QCOMPARE(texts(sent.first().toStdString(), "SEND_UPS_RAW_COMMAND(%s,%s)"),
             (QStringList{"ups1", typed}));
    QCOMPARE(command("DATA_ID_SEND_UPS_RAW_COMMAND", "SEND_UPS_RAW_COMMAND")->destination,
             QStringLiteral("UPSController"));
    // This is the text standardAnswer() gives for a raw command, now stored where the screen reads
    // it.
    QCOMPARE(table->getDataClassVar("ITEM_COMMAND_SEND_RAW").toString(),
             QStringLiteral("(230.0 229.0)"));
    // The order counts: the screen is changed to first and told to reflect its data afterwards.
    QCOMPARE(told(), (QStringList{"CMD_ID_CHANGE SCREEN_ID_COMMAND_SEND",
                                  "CMD_ID_REFLECT SCREEN_ID_COMMAND_SEND"}));
}

void tst_MaintenanceActions::unansweredUpsShowsNoResponse()
{
    // Only the raw command is answered differently, with result -1 and no data block; other
    // requests keep the default reply.
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("SEND_UPS_RAW_COMMAND")
                   ? QStringLiteral("RES_SEND_UPS_RAW_COMMAND{-1}")
                   : standardAnswer(inner);
    });
    // A value is put in beforehand so that the check below proves it was replaced.
    table->setDataClassVar("ITEM_COMMAND_SEND_RAW", "earlier answer");
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", "Q1");
    // An answer the screen shows, without an error popup.
    QVERIFY(run("ACT_COMMAND_SEND_APPLY", "ups-unknown"));
    QCOMPARE(table->getDataClassVar("ITEM_COMMAND_SEND_RAW").toString(),
             QStringLiteral("No Response"));
    QCOMPARE(told(), (QStringList{"CMD_ID_CHANGE SCREEN_ID_COMMAND_SEND",
                                  "CMD_ID_REFLECT SCREEN_ID_COMMAND_SEND"}));
}

// The failure column holds either a word, "empty" or "transport", or a number passed to
// setCommuError(). The connected column is the result expected from one more send after the
// failure has been lifted.
void tst_MaintenanceActions::failedSendLeavesNoOldAnswer_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("connected");
    QTest::newRow("reply without data") << "empty" << QStringList{} << true;
    QTest::newRow("command not converted") << "-3" << QStringList{"CMD_ID_ERRORPOPUP 23"} << true;
    // The two rows that lose the connection tell the views in opposite order: here the agent list
    // comes before popup 21, while a lost connection shows popup 22 before the agent list.
    QTest::newRow("logged out by the agent")
        << "-2" << QStringList{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST", "CMD_ID_ERRORPOPUP 21"}
        << false;
    QTest::newRow("connection lost")
        << "transport" << QStringList{"CMD_ID_ERRORPOPUP 22", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"}
        << false;
}

void tst_MaintenanceActions::failedSendLeavesNoOldAnswer()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, expected);
    QFETCH(bool, connected);
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", "Q1");
    // A successful send first fills the answer field; otherwise an empty field after the failure
    // would prove nothing.
    QVERIFY(run("ACT_COMMAND_SEND_APPLY", "ups1"));
    QCOMPARE(table->getDataClassVar("ITEM_COMMAND_SEND_RAW").toString(),
             QStringLiteral("(230.0 229.0)"));
    // The traces of the successful send are thrown away, so the later comparison covers the failed
    // one alone.
    takeTold();
    agent->takeSent();

    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else
        agent->setCommuError(failure.toInt());
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", "Q2");
    QVERIFY(!run("ACT_COMMAND_SEND_APPLY", "ups1"));
    // The old answer must be gone, or the user could take it for the reply to the second command.
    QCOMPARE(table->getDataClassVar("ITEM_COMMAND_SEND_RAW").toString(), QString());
    QCOMPARE(takeTold(), expected);
    // Still logged on where the failure leaves the connection alone.
    agent->setEmptyReplies(false);
    // With the agent answering normally again, the last send depends only on whether the console
    // is still logged on. After -2 or a disconnect it fails although the agent itself is ready.
    agent->setCommuError(0);
    QCOMPARE(run("ACT_COMMAND_SEND_APPLY", "ups1"), connected);
}

void tst_MaintenanceActions::sendWhileAnotherRequestWaitsSendsNothing()
{
    // The administrator information request is answered late; while the
    // console waits, a command send comes in and must be refused.
    agent->setAnswer([](const QString &inner) {
        // The sleep delays the agent's reply only. It must not block the thread of this test,
        // because the timer below has to fire there during the wait.
        if (inner.startsWith("GET_ADMIN_INFO"))
            QThread::msleep(1200); // past the console's first turn of its wait loop
        return standardAnswer(inner);
    });
    table->setDataClassVar("ITEM_COMMAND_SEND_RAW", "earlier answer");
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", "Q1");
    // Starts at -1, a value run() cannot give. A final 0 therefore shows that the timer fired and
    // the send was refused, not that it never happened.
    int sendResult = -1;
    QTimer during;
    during.setSingleShot(true);
    connect(&during, &QTimer::timeout, [&] { sendResult = run("ACT_COMMAND_SEND_APPLY", "ups1"); });
    // The send comes in after about 100 ms and the answer after at least 1200 ms, so the first
    // request is still open. The timer can fire only because the console keeps processing events
    // while it waits inside the next call.
    during.start(100);
    run("ACT_ADMINISTRATOR_INFO_DSP");
    QCOMPARE(sendResult, 0);
    // The refused send left no message, neither at once nor queued for later.
    QCOMPARE(agent->takeSent(), QStringList{"GET_ADMIN_INFO"});
    // Even a refused send clears the earlier answer.
    QCOMPARE(table->getDataClassVar("ITEM_COMMAND_SEND_RAW").toString(), QString());
    // The waiting display finishes as usual, and the refusal adds no popup or screen change of its
    // own.
    QCOMPARE(told(), QStringList{"CMD_ID_CHANGE SCREEN_ID_ADMINISTRATOR_INFO"});
}

void tst_MaintenanceActions::commandSendingDisplayAndUpdate()
{
    table->setDataClassVar("ITEM_SEND_COMMAND_LOCALDATA", "Q1");
    // Only an event to run sends the command.
    QVERIFY(!run("ACT_COMMAND_SEND_APPLY", "ups1", EVT_ID_INIT));
    QVERIFY(agent->takeSent().isEmpty());
    QVERIFY(told().isEmpty());

    // The display acts on any event: the UPS list first, then the screen.
    QVERIFY(!run("ACT_COMMAND_SEND_DSP", QString(), EVT_ID_INIT));
    QCOMPARE(agent->takeSent(), QStringList{"GET_UPS_LIST"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE SCREEN_ID_COMMAND_SEND"});
    // The default reply carries one UPS, so the list filled by the display has exactly one row.
    QCOMPARE(table->dataClassMap.value("DATA_ID_UPS_LIST")
                 ->commandMap.value("GET_UPS_LIST")
                 ->listMap.value("ITEM_UPS_LIST")
                 .size(),
             1);

    // This action is expected to have no outside effect at all, even on a run event.
    QVERIFY(!run("ACT_SEND_COMMAND_UPDATE_DSP_ACTION"));
    QVERIFY(agent->takeSent().isEmpty());
    QVERIFY(told().isEmpty());
}

void tst_MaintenanceActions::displayTransportFailureLandsOnTheAgentList()
{
    // The display needs the UPS list from the agent, so without a connection it cannot go on to
    // its own screen.
    logon->disconnectFromServer();
    QVERIFY(!run("ACT_COMMAND_SEND_DSP"));
    QCOMPARE(told(), (QStringList{"CMD_ID_ERRORPOPUP 22", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"}));
}

// agentResult is the number placed in the braces of the reply. The three actions report
// differently: a successful save or import shows a popup, a successful export a toast. Only the
// save rows expect the +box mark on their popup.
void tst_MaintenanceActions::fileOperations_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("upsId");
    QTest::addColumn<QString>("agentResult");
    QTest::addColumn<QString>("expectedSent");
    QTest::addColumn<QStringList>("expectedTold");
    // Taken from the running process, so the expected message fits whatever locale the tests run
    // under.
    const QString locale = quoted(QLocale().name());
    QTest::newRow("save") << "ACT_SYSTEM_INFO_SAVE"
                          << "ups1"
                          << "0"
                          << "SAVE_SYSTEM_INFO(\"ups1\"," + locale + ")"
                          << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                                         "CMD_ID_CHANGE SCREEN_ID_SYSTEM_INFO"};
    // A refusal changes only the popup, from 54 to 52; the screen shown afterwards is the same as
    // on success.
    QTest::newRow("save refused") << "ACT_SYSTEM_INFO_SAVE"
                                  << "ups1"
                                  << "-1"
                                  << "SAVE_SYSTEM_INFO(\"ups1\"," + locale + ")"
                                  << QStringList{"CMD_ID_ERRORPOPUP 52 +box",
                                                 "CMD_ID_CHANGE SCREEN_ID_SYSTEM_INFO"};
    // An empty UPS id keeps its place; the locale stays second.
    QTest::newRow("save without a UPS id")
        << "ACT_SYSTEM_INFO_SAVE"
        << ""
        << "0"
        << "SAVE_SYSTEM_INFO(\"\"," + locale + ")"
        << QStringList{"CMD_ID_ERRORPOPUP 54 (/Users/Shared/KAVEX/VYX/1.0) +box",
                       "CMD_ID_CHANGE SCREEN_ID_SYSTEM_INFO"};
    QTest::newRow("export") << "ACT_SYSTEM_INFO_EXPORT"
                            << "ups1"
                            << "0"
                            << "EXPORT_SYSTEM_INFO"
                            << QStringList{"CMD_ID_TOAST 4",
                                           "CMD_ID_CHANGE SCREEN_ID_MANUAL_OPERATE"};
    // The refusal here is a positive 1, where the other refused rows use -1, so testing only for
    // negative results would not be enough.
    QTest::newRow("export refused")
        << "ACT_SYSTEM_INFO_EXPORT"
        << "ups1"
        << "1"
        << "EXPORT_SYSTEM_INFO"
        << QStringList{"CMD_ID_ERRORPOPUP 50", "CMD_ID_CHANGE SCREEN_ID_MANUAL_OPERATE"};
    QTest::newRow("import") << "ACT_SYSTEM_INFO_IMPORT"
                            << "ups1"
                            << "0"
                            << "IMPORT_SYSTEM_INFO"
                            << QStringList{"CMD_ID_ERRORPOPUP 53",
                                           "CMD_ID_CHANGE SCREEN_ID_MANUAL_OPERATE"};
    // The UPS id is empty here and filled in the row before, yet the expected message is the same,
    // since import sends no parameters.
    QTest::newRow("import refused")
        << "ACT_SYSTEM_INFO_IMPORT"
        << ""
        << "-1"
        << "IMPORT_SYSTEM_INFO"
        << QStringList{"CMD_ID_ERRORPOPUP 51", "CMD_ID_CHANGE SCREEN_ID_MANUAL_OPERATE"};
}

void tst_MaintenanceActions::fileOperations()
{
    QFETCH(QString, action);
    QFETCH(QString, upsId);
    QFETCH(QString, agentResult);
    QFETCH(QString, expectedSent);
    QFETCH(QStringList, expectedTold);
    // agentResult is captured by value, so the agent's function does not depend on a local
    // variable. With "-1" a save is answered by RES_SAVE_SYSTEM_INFO{-1}, without a data block in
    // any row.
    agent->setAnswer([agentResult](const QString &inner) {
        const int open = inner.indexOf('(');
        return "RES_" + (open < 0 ? inner : inner.left(open)) + "{" + agentResult + "}";
    });
    // None of them looks at the event id.
    QVERIFY(!run(action.toLatin1().constData(), upsId, EVT_ID_INIT));
    QCOMPARE(agent->takeSent(), QStringList{expectedSent});
    QCOMPARE(told(), expectedTold);
    // Checked for every row, so the box may not outlast the action on success or on refusal.
    QVERIFY(!progressBoxShown());
}

// The sent column separates a failure before the message leaves, 0, from one in the agent's reply,
// 1. None of the rows returns to the system information screen.
void tst_MaintenanceActions::failedSaveClosesTheProgressBox_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expectedTold");
    QTest::addColumn<int>("sent");
    QTest::newRow("connection lost")
        << "transport"
        << QStringList{"CMD_ID_ERRORPOPUP 22 +box", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"} << 0;
    // Here the views are told nothing, so closing the box cannot depend on a popup or a screen
    // change.
    QTest::newRow("reply without data") << "empty" << QStringList{} << 1;
    QTest::newRow("command not converted") << "-3" << QStringList{"CMD_ID_ERRORPOPUP 23 +box"} << 1;
}

void tst_MaintenanceActions::failedSaveClosesTheProgressBox()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, expectedTold);
    QFETCH(int, sent);
    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else
        agent->setCommuError(failure.toInt());
    QVERIFY(!run("ACT_SYSTEM_INFO_SAVE", "ups1"));
    QCOMPARE(agent->takeSent().size(), sent);
    QCOMPARE(told(), expectedTold);
    // A box left open would keep covering the console after the save has already failed.
    QVERIFY(!progressBoxShown());
}

void tst_MaintenanceActions::systemInfoDisplayAndUpsSelect()
{
    QVERIFY(!run("ACT_SYSTEM_INFO_DSP", QString(), EVT_ID_INIT));
    QCOMPARE(agent->takeSent(), QStringList{"GET_UPS_LIST"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE SCREEN_ID_SYSTEM_INFO"});

    // Choosing a UPS asks the agent nothing and shows the screen again.
    QVERIFY(!run("ACT_SYSTEM_INFO_UPS_SELECT", "ups1", EVT_ID_INIT));
    QVERIFY(agent->takeSent().isEmpty());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE SCREEN_ID_SYSTEM_INFO"});
}

void tst_MaintenanceActions::administratorInfoReadAndSet()
{
    QVERIFY(!run("ACT_ADMINISTRATOR_INFO_DSP"));
    QCOMPARE(agent->takeSent(), QStringList{"GET_ADMIN_INFO"});
    // The reply's three texts are assigned by position: first administrator, then location, then
    // telephone number.
    QCOMPARE(table->getDataClassVar("ITEM_GET_ADMIN_ADMINISTRATOR").toString(),
             QStringLiteral("Ann"));
    QCOMPARE(table->getDataClassVar("ITEM_GET_ADMIN_LOCATION").toString(),
             QStringLiteral("ann@example.org"));
    QCOMPARE(table->getDataClassVar("ITEM_GET_ADMIN_TEL_NUMBER").toString(), QStringLiteral("123"));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE SCREEN_ID_ADMINISTRATOR_INFO"});

    // The three texts keep their places, whatever they hold.
    const QStringList written{"Doe, \"J\" (ops)", QString(), QString::fromUtf8("〒100 \\ 電話")};
    // Writing uses its own SET items, apart from the GET items filled by the reading above. The
    // first text contains a comma, quotes and parentheses, and the second is empty; if the empty
    // one were dropped, the telephone number would move into the place of the location.
    table->setDataClassVar("ITEM_SET_ADMIN_ADMINISTRATOR", written[0]);
    table->setDataClassVar("ITEM_SET_ADMIN_LOCATION", written[1]);
    table->setDataClassVar("ITEM_SET_ADMIN_TEL_NUMBER", written[2]);
    QVERIFY(!run("ACT_ADMINISTRATOR_INFO_APPLY"));
    const QStringList sent = agent->takeSent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(texts(sent.first().toStdString(), "SET_ADMIN_INFO(%s,%s,%s)"), written);
    // Toast 0 follows the screen change and reports the successful store.
    QCOMPARE(takeTold(),
             (QStringList{"CMD_ID_CHANGE SCREEN_ID_ADMINISTRATOR_INFO", "CMD_ID_TOAST 0"}));
}

void tst_MaintenanceActions::administratorInfoRefusedStoreIsNoSuccess()
{
    // The exchange itself works and the agent's result is what refuses the store, unlike the
    // failures in administratorInfoFailedExchanges().
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("SET_ADMIN_INFO") ? QStringLiteral("RES_SET_ADMIN_INFO{-1}")
                                                  : standardAnswer(inner);
    });
    table->setDataClassVar("ITEM_SET_ADMIN_ADMINISTRATOR", "Ann");
    QVERIFY(!run("ACT_ADMINISTRATOR_INFO_APPLY"));
    QCOMPARE(agent->takeSent().size(), 1);
    // Neither the screen change nor toast 0 of a successful store may appear.
    QCOMPARE(told(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_MaintenanceActions::administratorInfoFailedExchanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("expectedTold");
    // Two actions with three failures each give six rows. addRow() formats the action into the row
    // name, which keeps the names distinct.
    for (const char *action : {"ACT_ADMINISTRATOR_INFO_DSP", "ACT_ADMINISTRATOR_INFO_APPLY"}) {
        QTest::addRow("%s, reply without data", action) << action << "empty" << QStringList{};
        QTest::addRow("%s, not converted", action)
            << action << "-3" << QStringList{"CMD_ID_ERRORPOPUP 23"};
        QTest::addRow("%s, connection lost", action)
            << action << "transport"
            << QStringList{"CMD_ID_ERRORPOPUP 22", "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
    }
}

void tst_MaintenanceActions::administratorInfoFailedExchanges()
{
    QFETCH(QString, action);
    QFETCH(QString, failure);
    QFETCH(QStringList, expectedTold);
    // A successful reading fills the table, so there are texts that a later failure could wrongly
    // change.
    QVERIFY(!run("ACT_ADMINISTRATOR_INFO_DSP"));
    takeTold();
    // From here on a reading would bring other texts. If a failed display stored anything from
    // this reply, the final comparison would no longer find the first one.
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("GET_ADMIN_INFO")
                   ? QStringLiteral("RES_GET_ADMIN_INFO{0}{\"Bob\",\"b\",\"9\"}")
                   : standardAnswer(inner);
    });
    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else
        agent->setCommuError(failure.toInt());
    QVERIFY(!run(action.toLatin1().constData()));
    // No screen change, no toast, and the texts of the last reading stay.
    QCOMPARE(told(), expectedTold);
    QCOMPARE(table->getDataClassVar("ITEM_GET_ADMIN_ADMINISTRATOR").toString(),
             QStringLiteral("Ann"));
}

void tst_MaintenanceActions::administratorInfoOnlyOnRun_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("display") << "ACT_ADMINISTRATOR_INFO_DSP";
    QTest::newRow("apply") << "ACT_ADMINISTRATOR_INFO_APPLY";
    QTest::newRow("cancel") << "ACT_ADMINISTRATOR_INFO_CANCEL";
}

void tst_MaintenanceActions::administratorInfoOnlyOnRun()
{
    QFETCH(QString, action);
    QVERIFY(!run(action.toLatin1().constData(), QString(), EVT_ID_INIT));
    // This id is one letter longer than the name of the run event, so an action that compared only
    // the beginning of the id would wrongly start.
    QVERIFY(!run(action.toLatin1().constData(), QString(), QLatin1String("EVT_ID_RUNX")));
    QVERIFY(agent->takeSent().isEmpty());
    QVERIFY(told().isEmpty());
}

void tst_MaintenanceActions::administratorInfoCancel()
{
    // The second turn shows that cancelling again behaves the same. takeTold() empties the record
    // in between, so each turn is compared on its own.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!run("ACT_ADMINISTRATOR_INFO_CANCEL"));
        QCOMPARE(takeTold(),
                 (QStringList{"CMD_ID_CHANGE SCREEN_ID_ADMINISTRATOR_INFO", "CMD_ID_TOAST 1"}));
    }
    // Checked after both turns: cancelling neither stores anything nor reads the values from the
    // agent again.
    QVERIFY(agent->takeSent().isEmpty());
}

// Supplies main() with the application object that timers and message boxes need. The include
// after it brings in the moc output, which is required because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(tst_MaintenanceActions)
#include "tst_maintenanceactions.moc"
