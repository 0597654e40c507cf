// The logon's actions against a fake agent on the local socket: the reply
// check's table, the keep-alive that never shows anything, which addresses
// are this machine, the login's replies and what it leaves in the table,
// the logoff, and the agent list's refresh and search.

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppActionFactory.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "FakeAgent.h"
#include "InterfaceAppController.h"
#include "RecordMetaTypes.h"
#include "login/LoginAction.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace AppEventNames;

namespace {

// The two names keep the adapters apart. Connections made through logon arrive at the first and
// those made through search at the second, so the counters of a fake agent show which adapter an
// action used.
const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");
const QString SEARCH_SERVER = QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");

// What reached the view or an action that the test stands in for.
struct Delivery
{
    QString target;
    QString id;
    QString detail; // the screen of a change, the message of a popup
    // Comparing whole lists of deliveries rests on this, so a test checks the order and number of
    // deliveries as well as their contents.
    bool operator==(const Delivery &other) const
    {
        return target == other.target && id == other.id && detail == other.detail;
    }
};

char *toString(const Delivery &delivery)
{
    return qstrdup(qPrintable(delivery.target + "/" + delivery.id + "(" + delivery.detail + ")"));
}

// The controller: actions of the real registry, a recording view, and
// recording stand-ins for the actions other parts of the console provide.
class Controller : public InterfaceAppController
{
public:
    // The factory is only borrowed. cleanup() deletes it after the controller.
    explicit Controller(AppActionFactory *factory) : factory(factory) {}
    ~Controller() override { qDeleteAll(actions); }

    bool event(QEvent *event) override
    {
        // Other events end here as unhandled; the base class's event() is not called.
        if (event->type() != AbstractAppEvent::custom_type())
            return false;
        auto *app = static_cast<AbstractAppEvent *>(event);
        const QString target = app->targetName();
        AbstractActionObject *action = actions.value(target);
        if (!action && target.startsWith("ACT_") && !standIns.contains(target)) {
            action = factory->createAction(app->targetName(), this);
            if (action)
                actions.insert(target, action);
        }
        // sendEvent runs the action at once. What the action sends back to this controller
        // re-enters this function and is logged before the call returns, so the log keeps the
        // order of sending.
        if (action)
            return QCoreApplication::sendEvent(action, event);
        // An event without a payload is still logged, with an empty detail.
        const QVariant data = app->appData() ? app->appData()->getData() : QVariant();
        QString detail;
        if (data.canConvert<DataClass>())
            detail = ConvertUtils().convToDataClass(data).id;
        else if (data.canConvert<EventData>()) {
            const EventData event = ConvertUtils().convToEventData(data);
            // A screen change has only a target and logs that. A popup has the message in value,
            // which wins: value 24 without a target logs as "24", and value 32 with target X logs
            // as "32 (X)".
            detail = event.value.isEmpty() ? event.target : event.value;
            // A message's arguments, as the main view fills them in.
            if (!event.value.isEmpty() && !event.target.isEmpty())
                detail += " (" + event.target + ")";
        }
        log.append({target, QString(app->eventId()), detail});
        return target == VIEW_MAIN;
    }

    AbstractActionObject *action(const char *name)
    {
        AbstractActionObject *found = actions.value(name);
        if (!found) {
            found = factory->createAction(QLatin1String(name), this);
            actions.insert(name, found);
        }
        return found;
    }

    AppActionFactory *factory;
    QMap<QString, AbstractActionObject *> actions;
    // These targets are never created, only logged. They answer false, so the action that sent to
    // them sees an unhandled event.
    QSet<QString> standIns{"ACT_USER_ACCESS_AUTH_UI", "ACT_SOCKET"};
    // A new controller starts each data row with an empty log. Tests that run several actions
    // clear it in between to look at one action alone.
    QList<Delivery> log;
};

// Returns the result that the controller's event() passed back, which the tests compare. The
// payload lives on the stack, so an action must not keep a pointer to it beyond the call.
bool run(Controller &controller, const char *action, const QVariant &data = QVariant(),
         QLatin1String eventId = EVT_ID_RUN)
{
    AbstractAppData payload(data);
    return AppEventTransmit::sendEventToController(QLatin1String(action), eventId, &payload,
                                                   QLatin1String("test"), &controller);
}

// The cast accepts any number, so a table can try codes without the enum having to name them.
QVariant replyWithCode(int code)
{
    ExternalCommunicationDataClass reply;
    reply.setCommuError(ExternalCommunicationDataClass::EXT_COMM_ERROR(code));
    return QVariant::fromValue(reply);
}

Delivery change(const char *screen)
{
    return {VIEW_MAIN, CMD_ID_CHANGE, screen};
}
// For messages without arguments only. A popup with arguments, such as 32, needs its detail
// written out with the parentheses that event() adds.
Delivery popup(const char *message)
{
    return {VIEW_MAIN, CMD_ID_ERRORPOPUP, message};
}

// The agent's answer to one record: the record back with the error code,
// every command's result and, for a login, what the agent saw.
struct AgentAnswers
{
    // Goes into the reply as a whole, while result goes into each of its commands. The two are
    // separate so that a reply can be fine as a transfer and still refuse the command.
    int commuError = 0;
    int result = 0;
    // Counted by the record's screen id before the answer is built, so refused requests count too.
    QMap<QString, int> requests;
    QString lastLoginPass;
    QString lastSearchAddress;
    QList<QVariant> agentRows;

    // Looks at the first record only; an empty list gives a default record. The request's id goes
    // back in the frame with the answer.
    QByteArray operator()(const QVariant &id, const QVariantList &list)
    {
        auto record = list.value(0).value<ExternalCommunicationDataClass>();
        ++requests[record.screenID()];
        // This map is a copy, so the changes made in the loop reach the reply only through
        // setCommandClassMap() below.
        QMap<QString, CommandClass> commands = record.commandClassMap();
        for (auto it = commands.begin(); it != commands.end(); ++it) {
            it->result = result;
            if (it.key() == "LOGIN_AGENT")
                lastLoginPass = it->itemMap.value("ITEM_LOGIN_PASS").toString();
            if (it.key() == "SEARCH_AGENT") {
                // The address searched for travels as the command's argument, while the result
                // comes back as an item. The fixed name "found" lets a test see that the reply
                // reached the table.
                lastSearchAddress = it->argument1.toString();
                it->itemMap["ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME"] = "found";
            }
            if (it.key() == "GET_AGENT_LIST")
                it->listMap["ITEM_AGENT_INFO_LIST"] = agentRows;
        }
        record.setCommandClassMap(commands);
        record.setCommuError(ExternalCommunicationDataClass::EXT_COMM_ERROR(commuError));
        return FakeAgent::frame(id, {QVariant::fromValue(record)});
    }
};

} // namespace

// Has to stand at global scope, outside the unnamed namespace. Declaring the element type also
// makes QList<Delivery> usable as a column of test data.
Q_DECLARE_METATYPE(Delivery)

class tst_LogonActions : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this once, and init() and cleanup() around every data row. Each row therefore
    // gets new adapters, controller and agent, but shares the table with the rows before it.
    void initTestCase();
    void init();
    void cleanup();
    void replyCheck_data();
    void replyCheck();
    void keepAliveShowsNothing_data();
    void keepAliveShowsNothing();
    void isLocalAddr_data();
    void isLocalAddr();
    void loginReplies_data();
    void loginReplies();
    void loginWithoutAgent();
    void logoff_data();
    void logoff();
    void agentListRefresh();
    void busyAdapterRefusals();
    void agentListSearch_data();
    void agentListSearch();
    void selectAndVersion();

private:
    // Returns the table's own command, not a copy, so writing through the pointer changes what the
    // actions read. The result is null if the entry or the command does not exist.
    CommandClass *command(const char *entry, const char *name);
    QVariant item(const char *entry, const char *name, const char *itemName);
    void typeLogin(const QString &password);

    // Declared before the table, so the directory is removed only after the table is gone.
    QTemporaryDir root{QStringLiteral("/tmp/vla-XXXXXX")};
    // Filled once and not reset between tests. A test must set the items it depends on, because
    // values left by an earlier row are still there.
    DataClassController table;
    std::unique_ptr<ExternalCommClientAdpter> logon;
    std::unique_ptr<ExternalCommClientAdpter> search;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<FakeAgent> agent;
    std::unique_ptr<FakeAgent> searchAgent;
    // The responders read this at the moment a request arrives, so a test may change the codes
    // after init() has installed them.
    AgentAnswers answers;
};

void tst_LogonActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before the table is initialised, so that whatever reads the variable from then on finds
    // the temporary directory and not a real installation.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
    table.init();
}

void tst_LogonActions::init()
{
    answers = AgentAnswers();
    // The agent listens, but nothing connects here. A test connects the logon adapter itself or
    // leaves that to the login, so accepted() starts at zero.
    agent = std::make_unique<FakeAgent>();
    QVERIFY(agent->listenLocal(SERVER));
    agent->setResponder(
        [this](const QVariant &id, const QVariantList &list) { return answers(id, list); });
    logon = std::make_unique<ExternalCommClientAdpter>();
    search = std::make_unique<ExternalCommClientAdpter>();
    controller = std::make_unique<Controller>(
        new AppActionFactory(&table, logon.get(), search.get(), nullptr));
}

void tst_LogonActions::cleanup()
{
    // The pointer is taken first because the controller is about to go. The order matters: the
    // controller deletes its actions while the factory and adapters they were built from still
    // exist, then the factory goes, then the adapters, and the agents last.
    AppActionFactory *factory = controller->factory;
    controller.reset();
    delete factory;
    logon.reset();
    search.reset();
    agent.reset();
    searchAgent.reset();
}

CommandClass *tst_LogonActions::command(const char *entry, const char *name)
{
    DataClass *found = table.dataClassMap.value(entry);
    return found ? found->commandMap.value(name) : nullptr;
}

QVariant tst_LogonActions::item(const char *entry, const char *name, const char *itemName)
{
    CommandClass *found = command(entry, name);
    return found ? found->itemMap.value(itemName) : QVariant();
}

// Puts into the table what a user would have entered in the login dialog. The password goes in as
// typed; turning it into a digest is left to the login action.
void tst_LogonActions::typeLogin(const QString &password)
{
    CommandClass *local = command("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA");
    // On failure this leaves typeLogin() only; the calling test carries on.
    QVERIFY(local);
    local->itemMap["ITEM_LOGIN_AGENT_IPADDRESS"] = "127.0.0.1";
    local->itemMap["ITEM_LOGIN_AGENT_PORT"] = 50001;
    local->itemMap["ITEM_LOGIN_INPUT_PASS"] = password;
    // The dialog counts as open before the login, so loginReplies() can see that only an accepted
    // login closes it.
    local->itemMap["ITEM_LOGIN_SCREEN_VISIBLE"] = true;
    command("DATA_ID_LOGIN", "LOGIN_AGENT")->itemMap["ITEM_LOGIN_ID"] = "Admin";
}

// Codes -3, -5 and -7 show just a message. The other refusals go to the agent list first and then
// show the message, and the order of the two is part of the expectation.
void tst_LogonActions::replyCheck_data()
{
    QTest::addColumn<QVariant>("reply");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QList<Delivery>>("shown");
    const QList<Delivery> none;
    QTest::newRow("0") << replyWithCode(0) << true << none;
    QTest::newRow("-1") << replyWithCode(-1) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("24")};
    QTest::newRow("-2") << replyWithCode(-2) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("21")};
    QTest::newRow("-3") << replyWithCode(-3) << false << QList<Delivery>{popup("23")};
    // Dropped to the agent list at a shutdown, the console says why.
    QTest::newRow("-4") << replyWithCode(-4) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("31")};
    QTest::newRow("-5") << replyWithCode(-5) << false << QList<Delivery>{popup("26")};
    QTest::newRow("-6") << replyWithCode(-6) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("10")};
    QTest::newRow("-7") << replyWithCode(-7) << false << QList<Delivery>{popup("27")};
    QTest::newRow("-8") << replyWithCode(-8) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("24")};
    // An unlisted code is treated like -1: back to the agent list with message 24. The next row
    // expects the same of a reply that is no record at all.
    QTest::newRow("99") << replyWithCode(99) << false
                        << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("24")};
    QTest::newRow("no record") << QVariant(QStringLiteral("text")) << false
                               << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("24")};
}

void tst_LogonActions::replyCheck()
{
    QFETCH(QVariant, reply);
    QFETCH(bool, usable);
    QFETCH(QList<Delivery>, shown);
    // The check needs an open connection, or its closing could not be observed. The address and
    // port stay empty because the local socket is reached by its name.
    QCOMPARE(logon->connectToServer(QString(), 0, SERVER, 5000), 0);
    // Runs the event loop until the agent has taken the connection. Without this wait, the counts
    // of closed connections below could be read too early.
    QTRY_COMPARE(agent->accepted(), 1);
    QCOMPARE(run(*controller, "ACT_SOCKETERROR_CHECK", reply), usable);
    QCOMPARE(controller->log, shown);
    // Going back to the agent list closes the logon's connection; the
    // other codes keep it.
    const bool back = shown.contains(change("SCREEN_ID_AGENT_LIST"));
    if (back)
        QTRY_COMPARE(agent->closed(), 1);
    else
        QCOMPARE(agent->closed(), 0);
}

void tst_LogonActions::keepAliveShowsNothing_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("commuError");
    QTest::newRow("accepted") << true << 0;
    // In replyCheck() the same code leads to the agent list and message 21. For a keep-alive it
    // must stay silent and leave the connection open.
    QTest::newRow("logged out at the agent") << true << -2;
    QTest::newRow("no connection") << false << 0;
}

void tst_LogonActions::keepAliveShowsNothing()
{
    QFETCH(bool, connected);
    QFETCH(int, commuError);
    answers.commuError = commuError;
    if (connected)
        QCOMPARE(logon->connectToServer(QString(), 0, SERVER, 5000), 0);
    // The action reports success even without a connection, and the count below shows that it does
    // not open one itself.
    QVERIFY(run(*controller, "ACT_KEEP_ALIVE"));
    QCOMPARE(controller->log, QList<Delivery>());
    QCOMPARE(answers.requests.value("DATA_ID_KEEP_ALIVE"), connected ? 1 : 0);
    QCOMPARE(agent->closed(), 0);
    // Another event id sends nothing.
    QVERIFY(run(*controller, "ACT_KEEP_ALIVE", QVariant(), EVT_ID_INIT));
    QCOMPARE(answers.requests.value("DATA_ID_KEEP_ALIVE"), connected ? 1 : 0);
}

void tst_LogonActions::isLocalAddr_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("local");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("IPv4 loopback") << "127.0.0.1" << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    // Adds one row at most, for the first IPv4 address that is not loopback. A machine without
    // such an address runs the test without the row.
    for (const QHostAddress &own : QNetworkInterface::allAddresses()) {
        if (!own.isLoopback() && own.protocol() == QAbstractSocket::IPv4Protocol) {
            QTest::newRow("an interface's address") << own.toString() << true;
            break;
        }
    }
    // This address belongs to a range reserved for documentation, so no real interface should
    // carry it.
    QTest::newRow("another machine") << "192.0.2.1" << false;
    QTest::newRow("not written canonically") << "127.000.000.001" << false;
    QTest::newRow("a host name") << "localhost" << false;
    QTest::newRow("other loopback address") << "127.0.0.2" << false;
}

void tst_LogonActions::isLocalAddr()
{
    QFETCH(QString, address);
    QFETCH(bool, local);
    QCOMPARE(LoginAction::isLocalAddr(address), local);
}

void tst_LogonActions::loginReplies_data()
{
    QTest::addColumn<int>("commuError");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<Delivery>>("shown");
    QTest::addColumn<bool>("loggedOn");
    // The rights are requested before the basic screen is shown. The detail is the login id that
    // typeLogin() entered.
    const Delivery rights{"ACT_USER_ACCESS_AUTH_UI", EVT_ID_RUN, "Admin"};
    QTest::newRow("accepted") << 0 << 0 << QList<Delivery>{rights, change("SCREEN_ID_BASIC_SCREEN")}
                              << true;
    // A login words this code differently: message 25 and no screen change, where the reply check
    // shows the agent list and message 31.
    QTest::newRow("-4 shutting down") << -4 << -1 << QList<Delivery>{popup("25")} << false;
    QTest::newRow("-5 another console") << -5 << -1 << QList<Delivery>{popup("26")} << false;
    QTest::newRow("-6 wrong password")
        << -6 << -1 << QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), popup("10")} << false;
    // The transfer succeeded with code 0, but the command's result of -1 still refuses the login.
    // The message is that of a wrong password, without the change to the agent list.
    QTest::newRow("refused by its result") << 0 << -1 << QList<Delivery>{popup("10")} << false;
}

void tst_LogonActions::loginReplies()
{
    QFETCH(int, commuError);
    QFETCH(int, result);
    QFETCH(QList<Delivery>, shown);
    QFETCH(bool, loggedOn);
    answers.commuError = commuError;
    answers.result = result;
    // Stale rights are planted here so that the later comparison with 1 proves that the login
    // replaced them. It has to do so for refused logins as well.
    command("DATA_ID_USER_ACCESS_AUTH_UI", "GET_USER_PERMISSION_UI_INFO")
        ->itemMap["ITEM_USER_ACCESS_AUTH"] = "rights of the last logon";
    // As a rights query the agent answered leaves it (the query is a stand-in here).
    command("DATA_ID_USER_ACCESS_AUTH_UI", "GET_USER_PERMISSION_UI_INFO")->result = 0;
    typeLogin(QStringLiteral("s3cret"));

    // The action returns false even for an accepted login, so success has to be read from the log
    // and the table.
    QVERIFY(!run(*controller, "ACT_LOGIN"));
    QCOMPARE(controller->log, shown);
    // Only the digest went to the agent, and neither stays in the table.
    QCOMPARE(answers.lastLoginPass,
             QString(QCryptographicHash::hash("s3cret", QCryptographicHash::Md5).toHex()));
    QCOMPARE(item("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA", "ITEM_LOGIN_INPUT_PASS"),
             QVariant(QString()));
    QCOMPARE(item("DATA_ID_LOGIN", "LOGIN_AGENT", "ITEM_LOGIN_PASS"), QVariant(QString()));
    QCOMPARE(
        item("DATA_ID_USER_ACCESS_AUTH_UI", "GET_USER_PERMISSION_UI_INFO", "ITEM_USER_ACCESS_AUTH"),
        QVariant(1));
    QCOMPARE(item("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA", "ITEM_LOGIN_SCREEN_VISIBLE"),
             QVariant(!loggedOn));
    if (loggedOn) {
        QCOMPARE(agent->closed(), 0);
        // The next request goes over the same connection.
        QVERIFY(run(*controller, "ACT_KEEP_ALIVE"));
        // Still one accepted connection after the keep-alive, so no second one was opened.
        QCOMPARE(agent->accepted(), 1);
    } else {
        // Every refused login closes its connection, including those that show only a message and
        // no screen change.
        QTRY_COMPARE(agent->closed(), 1);
    }
}

void tst_LogonActions::loginWithoutAgent()
{
    agent.reset();
    typeLogin(QString());
    QVERIFY(!run(*controller, "ACT_LOGIN"));
    // The refusal names the agent and why it was not reached.
    const QString told = QStringLiteral("32 (このコンピューター%1"
                                        "エージェントに到達できないか、接続が拒否されました。)")
                             .arg(AbstractActionObject::kArgumentSeparator);
    // The separator stands between the message's two arguments, the agent's name and the reason.
    // This is the only delivery: no rights request and no screen change.
    QCOMPARE(controller->log, (QList<Delivery>{{VIEW_MAIN, CMD_ID_ERRORPOPUP, told}}));
    // Nothing is left connected: a later agent is reached afresh.
    agent = std::make_unique<FakeAgent>();
    QVERIFY(agent->listenLocal(SERVER));
    agent->setResponder(
        [this](const QVariant &id, const QVariantList &list) { return answers(id, list); });
    controller->log.clear();
    // Nothing is typed again; the second try uses the address and id still in the table.
    QVERIFY(!run(*controller, "ACT_LOGIN"));
    // Index 1, because the request for the rights comes first in the log.
    QCOMPARE(controller->log.value(1), change("SCREEN_ID_BASIC_SCREEN"));
    // An empty password travels as the digest of no bytes.
    QCOMPARE(answers.lastLoginPass, QString("d41d8cd98f00b204e9800998ecf8427e"));
}

void tst_LogonActions::logoff_data()
{
    QTest::addColumn<bool>("agentThere");
    QTest::addColumn<int>("commuError");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<Delivery>>("shown");
    const Delivery translate{VIEW_MAIN, CMD_ID_SCREEN_TRANSLATE, ""};
    const Delivery agentList{"ACT_SOCKET", EVT_ID_RUN, "SCREEN_ID_AGENT_LIST"};
    QTest::newRow("accepted") << true << 0 << false << QList<Delivery>{translate, agentList};
    QTest::newRow("already logged out")
        << true << -2 << false
        << QList<Delivery>{translate, change("SCREEN_ID_AGENT_LIST"), popup("21")};
    // A lost connection does not stop the logoff: message 22 is shown and the agent list is still
    // requested.
    QTest::newRow("connection cut")
        << false << 0 << false << QList<Delivery>{translate, popup("22"), agentList};
}

void tst_LogonActions::logoff()
{
    QFETCH(bool, agentThere);
    QFETCH(int, commuError);
    QFETCH(bool, result);
    QFETCH(QList<Delivery>, shown);
    QCOMPARE(logon->connectToServer(QString(), 0, SERVER, 5000), 0);
    QTRY_COMPARE(agent->accepted(), 1);
    answers.commuError = commuError;
    // Dropped only after the agent has accepted, so the adapter did have a connection and this is
    // not the case of an agent never reached.
    if (!agentThere)
        agent->dropConnections();
    // As with the login, false is the result in every row, including the accepted one.
    QCOMPARE(run(*controller, "ACT_LOGOFF"), result);
    QCOMPARE(controller->log, shown);
    QCOMPARE(answers.requests.value("DATA_ID_LOGOUT"), agentThere ? 1 : 0);
    if (agentThere)
        QTRY_COMPARE(agent->closed(), 1);
    // Only "EVT_ID_RUN" logs off.
    controller->log.clear();
    QVERIFY(!run(*controller, "ACT_LOGOFF", QVariant(), EVT_ID_INIT));
    QCOMPARE(controller->log, QList<Delivery>());
}

void tst_LogonActions::agentListRefresh()
{
    searchAgent = std::make_unique<FakeAgent>();
    QVERIFY(searchAgent->listenLocal(SEARCH_SERVER));
    CommandClass row;
    row.itemMap.insert("STRUCT_AGENT_INFO_AGENT_NAME", "srv");
    answers.agentRows = {ConvertUtils().convToVariant(row)};
    searchAgent->setResponder(
        [this](const QVariant &id, const QVariantList &list) { return answers(id, list); });
    // Both pointers are held across the refreshes below, so the test also relies on replies being
    // stored in the existing commands and not in new ones.
    CommandClass *interval = command("DATA_ID_GET_COM_INFO", "GET_UPDATEDATA_INTERVAL");
    CommandClass *list = command("DATA_ID_AGENT_LIST_DISP", "GET_AGENT_LIST");
    QVERIFY(interval && list);

    QVERIFY(run(*controller, "ACT_AGENTLIST_DSP"));
    // Opening the list sets the interval to 1, and the first refresh raises it to 5.
    QCOMPARE(interval->itemMap.value("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"), QVariant(1));
    QCOMPARE(controller->log, QList<Delivery>{change("SCREEN_ID_AGENT_LIST")});

    controller->log.clear();
    QVERIFY(run(*controller, "ACT_AGENTLIST_UPDATE_DSP"));
    QCOMPARE(interval->itemMap.value("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"), QVariant(5));
    QCOMPARE(list->listMap.value("ITEM_AGENT_INFO_LIST").size(), 1);
    QCOMPARE(list->destination, QString("RemoteAgentController"));
    QCOMPARE(controller->log,
             (QList<Delivery>{change("SCREEN_ID_AGENT_LIST"),
                              {VIEW_MAIN, CMD_ID_REFLECT, "SCREEN_ID_AGENT_LIST"}}));
    // The logon's connection is never used, and the search connection is
    // closed after each refresh.
    QCOMPARE(agent->accepted(), 0);
    QTRY_COMPARE(searchAgent->closed(), 1);

    // With the local agent gone the list empties, without a message.
    searchAgent.reset();
    controller->log.clear();
    QVERIFY(run(*controller, "ACT_AGENTLIST_UPDATE_DSP"));
    QVERIFY(list->listMap.value("ITEM_AGENT_INFO_LIST").isEmpty());
    // The same two deliveries as after a successful refresh; only the rows are gone.
    QCOMPARE(controller->log.size(), 2);
    QVERIFY(!controller->log.contains(popup("22")));
}

// The actions nest. The refresh starts at 0 ms and waits for a reply due after 1500 ms. Its wait
// lets timers fire, so the keep-alive starts at 50 ms and waits on the other adapter. At 300 ms
// both adapters are busy, and the second refresh and the logoff run then.
void tst_LogonActions::busyAdapterRefusals()
{
    // A request whose reply comes late; while it waits, the view's timer
    // or input starts another action on the same adapter.
    searchAgent = std::make_unique<FakeAgent>();
    QVERIFY(searchAgent->listenLocal(SEARCH_SERVER));
    CommandClass *list = command("DATA_ID_AGENT_LIST_DISP", "GET_AGENT_LIST");
    CommandClass kept;
    kept.itemMap.insert("STRUCT_AGENT_INFO_AGENT_NAME", "kept");
    // A row put in beforehand shows whether the refused refresh clears the list, as it does when
    // the agent is gone.
    list->listMap["ITEM_AGENT_INFO_LIST"] = {ConvertUtils().convToVariant(kept)};
    ExternalCommunicationDataClass late(*table.dataClassMap.value("DATA_ID_AGENT_LIST_DISP"));
    late.setCommuError(ExternalCommunicationDataClass::COMMU_ERROR_NONE);
    searchAgent->queue(
        FakeAgent::Reply{QByteArray(), 1500, FakeAgent::frame(0, {QVariant::fromValue(late)})});

    QCOMPARE(logon->connectToServer(QString(), 0, SERVER, 5000), 0);
    QTRY_COMPARE(agent->accepted(), 1);
    // With the responder removed, the late reply queued below answers the keep-alive instead of an
    // immediate one.
    agent->setResponder(nullptr);
    agent->queue(FakeAgent::Reply{QByteArray(), 1500, FakeAgent::frame(0, {replyWithCode(0)})});

    // Both start with values the test rejects, so it fails if the timer never ran.
    int listDuringTheWait = -1;
    bool logoffResult = true;
    QList<Delivery> shownByLogoff;
    QTimer::singleShot(300, [&] {
        // The refresh finds the search adapter busy: the list stays.
        run(*controller, "ACT_AGENTLIST_UPDATE_DSP");
        // Read inside the timer because the late reply may change the list once the outer refresh
        // ends.
        listDuringTheWait = list->listMap.value("ITEM_AGENT_INFO_LIST").size();
        // The logoff finds the logon adapter busy: still logged on.
        controller->log.clear();
        logoffResult = run(*controller, "ACT_LOGOFF");
        shownByLogoff = controller->log;
    });
    QTimer::singleShot(50, [&] { run(*controller, "ACT_KEEP_ALIVE"); });
    // Returns only after the nested actions have finished, so the locals captured by reference are
    // still alive when the timers use them.
    QVERIFY(run(*controller, "ACT_AGENTLIST_UPDATE_DSP"));
    QCOMPARE(listDuringTheWait, 1);
    QVERIFY(!logoffResult);
    // Unlike a cut connection, a busy adapter must not lead to the agent list, since the session
    // is still in use.
    QVERIFY(!shownByLogoff.contains(Delivery{"ACT_SOCKET", EVT_ID_RUN, "SCREEN_ID_AGENT_LIST"}));
    QCOMPARE(agent->closed(), 0);
    // The one frame is the keep-alive's; the refused logoff sent nothing.
    QCOMPARE(agent->frames(), 1);
}

void tst_LogonActions::agentListSearch_data()
{
    QTest::addColumn<bool>("agentThere");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<Delivery>>("shown");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("found") << true << 0 << QList<Delivery>{change("SCREEN_ID_AGENT_LIST")} << true;
    // Here the message comes before the screen change, the reverse of the reply check's order.
    QTest::newRow("nobody at the address")
        << true << -1 << QList<Delivery>{popup("30"), change("SCREEN_ID_AGENT_LIST")} << false;
    // There never was a connection: the agent is told unreachable.
    const QString unreachable =
        QStringLiteral("32 (このコンピューター%1"
                       "エージェントに到達できないか、接続が拒否されました。)")
            .arg(AbstractActionObject::kArgumentSeparator);
    QTest::newRow("local agent not running")
        << false << 0 << QList<Delivery>{{VIEW_MAIN, CMD_ID_ERRORPOPUP, unreachable}} << false;
}

void tst_LogonActions::agentListSearch()
{
    QFETCH(bool, agentThere);
    QFETCH(int, result);
    QFETCH(QList<Delivery>, shown);
    QFETCH(bool, dialog);
    if (agentThere) {
        searchAgent = std::make_unique<FakeAgent>();
        QVERIFY(searchAgent->listenLocal(SEARCH_SERVER));
        searchAgent->setResponder(
            [this](const QVariant &id, const QVariantList &list) { return answers(id, list); });
    }
    answers.result = result;
    CommandClass *local = command("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA");
    // Starts closed, so that true afterwards can only come from a successful search.
    local->itemMap["ITEM_LOGIN_SCREEN_VISIBLE"] = false;
    local->itemMap["ITEM_SEARCH_AGENT_IPADDRESS"] = "192.0.2.9";
    // True means that the local agent answered, not that something was found: the row with result
    // -1 expects true as well.
    QCOMPARE(run(*controller, "ACT_AGENTLIST_SETTING"), agentThere);
    QCOMPARE(controller->log, shown);
    QCOMPARE(local->itemMap.value("ITEM_LOGIN_SCREEN_VISIBLE"), QVariant(dialog));
    // The search is sent to the local agent, which receives the wanted address as data; the
    // console does not connect to that address itself.
    if (agentThere)
        QCOMPARE(answers.lastSearchAddress, QString("192.0.2.9"));
    if (dialog)
        QCOMPARE(
            item("DATA_ID_AGENT_LIST_SEARCH", "SEARCH_AGENT", "ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME"),
            QVariant("found"));
    QCOMPARE(agent->accepted(), 0);
}

void tst_LogonActions::selectAndVersion()
{
    CommandClass *local = command("DATA_LOCAL_ID_AGENT_LIST", "AGENT_LIST_LOCALDATA");
    local->itemMap["ITEM_LOGIN_SCREEN_VISIBLE"] = false;
    // Selecting an agent works with the init event, whereas the version action below ignores that
    // event and needs EVT_ID_RUN.
    QVERIFY(run(*controller, "ACT_AGENTLIST_AGENTSELECT", QVariant(), EVT_ID_INIT));
    QCOMPARE(local->itemMap.value("ITEM_LOGIN_SCREEN_VISIBLE"), QVariant(true));
    QVERIFY(!run(*controller, "ACT_VERSION_INFO_DSP", QVariant(), EVT_ID_INIT));
    QVERIFY(run(*controller, "ACT_VERSION_INFO_DSP"));
    // Exactly two deliveries, so the version action's refused init event left no trace in the log.
    QCOMPARE(controller->log,
             (QList<Delivery>{change("SCREEN_ID_AGENT_LIST"), change("SCREEN_ID_VERSION_INFO")}));
    QCOMPARE(agent->accepted(), 0);
}

// Creates a QCoreApplication only. The event loop and sockets work with that, and no display is
// needed.
QTEST_GUILESS_MAIN(tst_LogonActions)
#include "tst_logonactions.moc"
