/*
 * Runs the main view with a real dictionary and controller but no agent, and checks what it shows
 * to QML, which actions it asks for and when its timers run. A Console wires these together:
 * commands go in through the controller, the view sets context properties, calls into the loaded
 * window or sends action events, and the scripted factory logs those events. A test steers an
 * action by registering a reaction under its name, which may send a screen change while the first
 * command is still running. Values needed at load go into the dictionary before init().
 */
#include "AbstractActionFactory.h"
#include "AbstractActionObject.h"
#include "AbstractAppController.h"
#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AbstractViewFactory.h"
#include "AgentQmlApplicationEngine.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "AppViewFactory.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "MainView.h"
#include "ViewEventTransmit.h"
#include "agentlist/AgentDataModel.h"
#include "common/UpdateDataClass.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace AppEventNames;

namespace {

// One event an action received.
struct Sent
{
    // The first three fields come from the event itself; screen, data and row come from an
    // EventData payload and keep their defaults without one.
    QString action;
    QString eventId;
    QString sender;
    QString screen;
    QString data;
    int row;
};

using Reaction = std::function<bool(AbstractAppEvent *, InterfaceAppController *)>;

// Stands in for a real action: it notes what arrived and lets the test decide the outcome. The log
// belongs to the factory, so one list holds the events of all its actions in the order they came.
class ScriptedAction : public AbstractActionObject
{
public:
    ScriptedAction(QList<Sent> *log, Reaction reaction) : log(log), reaction(std::move(reaction)) {}
    // The return value is the reaction's, or true when the test gave none, so an unscripted action
    // counts as a success.
    bool execActionEvent(AbstractAppEvent *event) override
    {
        Sent sent{event->targetName(), event->eventId(), event->senderName(), {}, {}, -1};
        // An event may come without a payload or with one of another type; only an EventData is
        // unpacked, and the rest is logged with the defaults.
        if (event->appData() && event->appData()->getData().canConvert<EventData>()) {
            const EventData data = ConvertUtils().convToEventData(event->appData()->getData());
            sent.screen = data.target;
            sent.data = data.value;
            sent.row = data.index;
        }
        // Logged before the reaction runs. A reaction can send commands that trigger further
        // actions, and this order puts the outer event ahead of the inner ones, as the screen
        // change tests expect.
        log->append(sent);
        return reaction ? reaction(event, controller()) : true;
    }
    QList<Sent> *log;
    Reaction reaction;
};

// Every "ACT_" name is an action that records its events and then runs the
// reaction a test gave for that name.
class ScriptedActionFactory : public AbstractActionFactory
{
public:
    // A null result means that no action of this name exists, which is how an event to
    // NO_SUCH_ACTION finds no receiver.
    AbstractActionObject *createAction(QLatin1String name,
                                       InterfaceAppController *controller) override
    {
        if (!QString(name).startsWith("ACT_"))
            return nullptr;
        // value() gives an empty function for a name without a reaction, which the action takes as
        // plain success. The reaction is copied here, so a test has to register it before the
        // first event for that name.
        auto *action = new ScriptedAction(&sent, reactions.value(QString(name)));
        action->initParam(name, controller, nullptr, nullptr, nullptr);
        return action;
    }
    QList<Sent> sent;
    QMap<QString, Reaction> reactions;
};

// The main view with a clock the test sets.
class ClockedMainView : public MainView
{
public:
    using MainView::MainView;
    // Milliseconds, moved only by the test, so a limit such as exactly 5000 ms can be hit without
    // waiting.
    qint64 now = 1'800'000'000;

protected:
    qint64 monotonicMs() const override { return now; }
};

// Builds the clocked view in place of the production one and keeps a pointer to it, so a test can
// reach the view and its QML engine without going through the controller.
class ClockedViewFactory : public AbstractViewFactory
{
public:
    explicit ClockedViewFactory(DataClassController *dictionary) : dictionary(dictionary) {}
    AbstractViewObject *createViewObject(QLatin1String name, InterfaceAppController *controller,
                                         QObject *parent) override
    {
        if (name != VIEW_MAIN)
            return nullptr;
        view = new ClockedMainView(&engine, name, controller, dictionary, parent);
        return view;
    }
    // Held by the factory and passed to the view by address, so the factory must outlive the view.
    AgentQmlApplicationEngine engine;
    DataClassController *dictionary;
    ClockedMainView *view = nullptr;
};

// A console without an agent: the real dictionary, the controller, the main
// view in its engine with the recording window, and scripted actions.
struct Console
{
    // With start false the view is not yet loaded, so a test can fill the dictionary first and
    // then call init() itself. That is the way to test what the window sees during loading.
    explicit Console(bool start = true)
    {
        dictionary.init();
        views = new ClockedViewFactory(&dictionary);
        actions = new ScriptedActionFactory;
        controller = std::make_unique<AbstractAppController>(views, actions);
        if (start)
            init();
    }
    // QVERIFY leaves only this function, so a failure is recorded but the test that built the
    // Console runs on.
    void init()
    {
        QVERIFY(command(CMD_ID_INIT));
        QVERIFY(views->view);
        QVERIFY(window());
    }
    // The sender is part of the input: the view treats a change to the agent list differently when
    // it comes from the list's own refresh action. The result is what sendEventToController()
    // reports.
    bool command(QLatin1String id, AbstractAppData *payload = nullptr,
                 QLatin1String sender = QLatin1String("ACT_TEST"))
    {
        return AppEventTransmit::sendEventToController(VIEW_MAIN, id, payload, sender,
                                                       controller.get());
    }
    // Sends a copy of the screen's dictionary entry, as the payload is the entry and not just its
    // id. The id must be a key of the dictionary, because the looked-up pointer is dereferenced at
    // once.
    bool change(const QString &screen, QLatin1String sender = QLatin1String("ACT_TEST"))
    {
        DataClass entry(*dictionary.dataClassMap.value(screen));
        AbstractAppData payload(ConvertUtils().convToVariant(entry));
        return command(CMD_ID_CHANGE, &payload, sender);
    }
    bool commandWithText(QLatin1String id, const QString &text)
    {
        EventData data;
        data.value = text;
        AbstractAppData payload(ConvertUtils().convToVariant(data));
        return command(id, &payload);
    }
    // Gives an invalid QVariant for a name that was not published, which the checks for secrets
    // and for an empty mirror rely on.
    QVariant property(const char *name) const
    {
        return views->engine.rootContext()->contextProperty(QLatin1String(name));
    }
    // Evaluates in the root context, so an expression sees the published names just as a document
    // does. A QML error yields an invalid QVariant, which turns into false, 0 or an empty string.
    QVariant evaluate(const QString &expression)
    {
        QQmlExpression qml(views->engine.rootContext(), nullptr, expression);
        return qml.evaluate();
    }
    QObject *window() const
    {
        const auto roots = views->engine.rootObjects();
        return roots.isEmpty() ? nullptr : roots.first();
    }
    // The window itself records the calls the view makes into QML, and this reads its list;
    // window() must not be null here.
    QStringList calls() const { return window()->property("calls").toStringList(); }
    void clearCalls() { window()->setProperty("calls", QVariantList()); }
    QStringList sentActions() const
    {
        QStringList names;
        for (const Sent &sent : actions->sent)
            names << sent.action;
        return names;
    }
    MainView *view() const { return views->view; }

    // Destruction runs from the bottom up: the controller goes first, while the dictionary that
    // was handed to the view is still there.
    DataClassController dictionary;
    ClockedViewFactory *views;
    ScriptedActionFactory *actions;
    std::unique_ptr<AbstractAppController> controller;
};

// Every object the main view publishes to QML: the context property and the
// class behind it.
struct PublishedObject
{
    const char *property;
    const char *className;
};

// TopPageInfoUpsListModel stands behind three properties, so the class alone cannot tell them
// apart and publishedObjects() compares the objects too. Class names are matched exactly; a
// subclass would report its own name.
const PublishedObject PUBLISHED_OBJECTS[] = {
    {"qmlTranse", "ViewEventTransmit"},
    {"dataUpdate", "UpdateDataClass"},
    {"adm", "AgentDataModel"},
    {"topPageInfoUpsListModel", "TopPageInfoUpsListModel"},
    {"upsSettingUpsListModel", "TopPageInfoUpsListModel"},
    {"manualOperateUpsListModel", "TopPageInfoUpsListModel"},
    {"shutdownParamScriptInfoModel", "ShutdownParamScriptInfoModel"},
    {"scriptListModel", "ScriptListModel"},
    {"scriptCommandTypeModel", "ScriptCommandTypeModel"},
    {"scriptOsModel", "ScriptOSModel"},
    {"scriptCharCodeModel", "ScriptCharCodeModel"},
    {"scriptShutdownModel", "ScriptShutdownModel"},
    {"scheduleDataModel", "ScheduleDataModel"},
    {"scheduleCalendarDataModel", "ScheduleCalendarDataModel"},
    {"scheduleExceptionDataModel", "ScheduleExceptionDataModel"},
    {"eventLogmodel", "EventLogModel"},
    {"dataLogModel", "DataLogModel"},
    {"dataLogStatisticsModel", "DataLogStatisticsModel"},
    {"upsSettingVoltageDataModel", "UpsSettingVoltageDataModel"},
    {"upsSettingSensitivityDataModel", "UpsSettingSensitivityDataModel"},
    {"eventActionModel", "EventActionModel"},
    {"eventLogGraphEvent", "EventLogGraphEvent"},
    {"eventLogGraphWeek", "EventLogGraphWeek"},
    {"dataLogGraph", "DataLogGraph"},
    {"comSettingListModel", "ComSettingListModel"},
    {"eventInfoModel", "EventInfoModel"},
    {"userAccessAuthListModel", "UserAccessAuthListModel"},
    {"scriptFilePathModel", "ScriptFilePathModel"},
    {"userAccessLogModel", "UserAccessLogModel"},
};

} // namespace

// Tests build their own Console or dictionary, so no view state passes from one to the next.
// VYX_ROOT is process-wide, and init() renews it.
class MainViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void urlSettings_data();
    void urlSettings();
    void initialContext();
    void publishedObjects_data();
    void publishedObjects();
    void viewFactoryMakesTheMainViewOnly();

    void mirrorLastWriteWins();
    void mirrorValueKinds();
    void mirrorNeverPublishesSecrets();
    void mirrorFollowsTheDictionaryOnlyWhenRun();

    void commands_data();
    void commands();
    void upsCheck();
    void upsCheckReloadsTheUpsListModels();

    void transitionScreen_data();
    void transitionScreen();
    void sendEventAndListEvent();

    void screenChangeToTheBasicScreen();
    void failedTopPageKeepsTheAgentList();
    void lateAgentListRefreshKeepsTheLogon();
    void sameScreenAgainAndMovingOn();
    void chartWindowsCloseOnTheAgentList();
    void refreshTick_data();
    void refreshTick();

    void keepAliveOnInput();

private:
    std::unique_ptr<QTemporaryDir> root;
};

// Qt Test calls init() before each test function and again before each data row, so a row starts
// with an empty directory. Assigning the new QTemporaryDir deletes the old one with the files
// written there. Without this, the row that expects a missing settings file could find one left by
// an earlier row.
void MainViewTest::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    qputenv("VYX_ROOT", root->path().toUtf8());
}

void MainViewTest::urlSettings_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QStringList>("pages");

    const QStringList defaults{"https://example.com/product", "https://example.com/register",
                               "https://example.com/help"};
    QTest::newRow("missing file is created") << QByteArray() << defaults;
    // Keys absent from the file fall back to the defaults one by one: PRODUCT_PAGE is taken from
    // the file, the other two from the built-in addresses.
    QTest::newRow("only the product page")
        << QByteArray("[PAGEURL]\nPRODUCT_PAGE=https://vendor.test/p\n")
        << QStringList{"https://vendor.test/p", defaults[1], defaults[2]};
    // The published pages follow the file whatever its VERSION says, and urlSettings() also checks
    // that the file keeps the edited 9.9.
    QTest::newRow("edited version has no effect")
        << QByteArray("[PAGEURL]\nVERSION=9.9\nPRODUCT_PAGE=http://a.test/1\n"
                      "REGISTER_PAGE=http://a.test/2\nHELP_PAGE=http://a.test/3\n")
        << QStringList{"http://a.test/1", "http://a.test/2", "http://a.test/3"};
    // Published as written; the menu refuses to open what is not a web page.
    QTest::newRow("not a web address is published unchanged")
        << QByteArray("[PAGEURL]\nHELP_PAGE=file:///etc/passwd\n")
        << QStringList{defaults[0], defaults[1], "file:///etc/passwd"};
}

void MainViewTest::urlSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, pages);

    const QString path = MainView::urlSettingsPath();
    // The file must be in place before the Console is built, since the view reads it while
    // starting. An empty column writes nothing and so covers the first start.
    if (!file.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    // Qt Test fails the row if the announced message does not appear, so this both silences the
    // warning and demands it. It has to be set before the Console is built.
    if (file.startsWith("[PAGEURL]\nHELP_PAGE=file"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HELP_PAGE.*not an http"));
    Console console;
    QCOMPARE(console.property("URL_PRODUCT_PAGE").toString(), pages[0]);
    QCOMPARE(console.property("URL_REGISTER_PAGE").toString(), pages[1]);
    QCOMPARE(console.property("URL_HELP_PAGE").toString(), pages[2]);

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An existing file must come back byte for byte; defaults for missing keys are published but
    // not written into it. Only a missing file is created, and the checks below look at its
    // contents.
    if (!file.isEmpty()) {
        QCOMPARE(written.readAll(), file);
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), QStringList{"PAGEURL"});
    QCOMPARE(settings.value("PAGEURL/VERSION").toString(), QString("1.0.0"));
    QCOMPARE(settings.value("PAGEURL/PRODUCT_PAGE").toString(), pages[0]);
    QCOMPARE(settings.value("PAGEURL/REGISTER_PAGE").toString(), pages[1]);
    QCOMPARE(settings.value("PAGEURL/HELP_PAGE").toString(), pages[2]);
}

void MainViewTest::initialContext()
{
    Console console(false);
    // Set before init(), because atLoad holds the values the window saw during creation; a later
    // write would not be in it.
    console.dictionary.setDataClassVar("ITEM_LOGIN_SCREEN_VISIBLE", true);
    console.init();

    // What the window saw while it was being created.
    const QVariantMap atLoad = console.window()->property("atLoad").toMap();
    QCOMPARE(atLoad.value("fullDisplayAreaPath").toString(),
             QString("qrc:/qml/AgentList/AgentList.qml"));
    QCOMPARE(atLoad.value("contentsAreaPath").toString(),
             QString("qrc:/qml/TopPage/TopPageInfo.qml"));
    QCOMPARE(atLoad.value("easyMode").toBool(), true);
    QCOMPARE(atLoad.value("isLogin").toBool(), false);
    QCOMPARE(atLoad.value("loginVisible").toBool(), true);
    QCOMPARE(atLoad.value("transe").toString(), QString("function"));

    QVERIFY(qobject_cast<ViewEventTransmit *>(console.property("qmlTranse").value<QObject *>()));
    // The item bridge writes into the console's own table; the agent list
    // model reads from it.
    auto *bridge =
        qobject_cast<UpdateDataClass *>(console.property("dataUpdate").value<QObject *>());
    QVERIFY(bridge);
    // Goes in through the published bridge and is read back from the Console's dictionary, which
    // proves that both work on one table.
    bridge->updateData("ITEM_LOGIN_ID", "from the view");
    QCOMPARE(console.dictionary.getDataClassVar("ITEM_LOGIN_ID").toString(),
             QString("from the view"));
    QVERIFY(qobject_cast<AgentDataModel *>(console.property("adm").value<QObject *>()));
    // Loading alone selects no screen, logs nobody in, starts neither timer and sends no action;
    // those wait for a command.
    QCOMPARE(console.view()->currentScreenId(), QString());
    QVERIFY(!console.view()->isLoggedIn());
    QVERIFY(!console.view()->refreshTimer().isActive());
    QVERIFY(!console.view()->upsCheckTimer().isActive());
    QVERIFY(console.actions->sent.isEmpty());
}

void MainViewTest::publishedObjects_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("className");
    for (const PublishedObject &row : PUBLISHED_OBJECTS)
        QTest::newRow(row.property) << row.property << row.className;
}

void MainViewTest::publishedObjects()
{
    QFETCH(QString, property);
    QFETCH(QString, className);
    Console console;
    QObject *object = console.property(qPrintable(property)).value<QObject *>();
    QVERIFY2(object, qPrintable(property + QStringLiteral(" is not published")));
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    // Its own object: the three UPS lists each keep their own rows and
    // selection.
    for (const PublishedObject &other : PUBLISHED_OBJECTS) {
        if (property != QLatin1String(other.property))
            QVERIFY2(console.property(other.property).value<QObject *>() != object, other.property);
    }
}

void MainViewTest::viewFactoryMakesTheMainViewOnly()
{
    DataClassController dictionary;
    AppViewFactory factory(&dictionary);
    // One name with a letter too many, one with a letter too few and one in lower case: the match
    // is on the whole name and on its case.
    for (const char *name : {"VIEW_MAINX", "VIEW_MAI", "view_main"})
        QVERIFY(!factory.createViewObject(QLatin1String(name), nullptr, nullptr));
    std::unique_ptr<AbstractViewObject> view(
        factory.createViewObject(QLatin1String("VIEW_MAIN"), nullptr, nullptr));
    QVERIFY(qobject_cast<MainView *>(view.get()));
    QCOMPARE(QString(view->name()), QString("VIEW_MAIN"));
}

void MainViewTest::mirrorLastWriteWins()
{
    // Two entries, two commands each, sharing names in every order.
    DataClassController dictionary;
    auto addCommand = [](DataClass *entry, const QString &name) {
        auto *command = new CommandClass;
        command->commandName = name;
        entry->commandMap.insert(name, command);
        return command;
    };
    auto *first = new DataClass("A_ENTRY", "NOT_DATA");
    auto *second = new DataClass("B_ENTRY", "NOT_DATA");
    dictionary.dataClassMap.insert(first->id, first);
    dictionary.dataClassMap.insert(second->id, second);
    // CMD_B goes in before CMD_A, yet its value is the one expected below: the commands are
    // mirrored in key order, not in order of insertion, and the last write stays.
    addCommand(first, "CMD_B")->itemMap.insert("ITEM_SHARED", "A/CMD_B");
    addCommand(first, "CMD_A")->itemMap.insert("ITEM_SHARED", "A/CMD_A");
    addCommand(second, "CMD_A")->itemMap.insert("ITEM_IN_B", "B/CMD_A");
    CommandClass *both = addCommand(second, "CMD_C");
    both->itemMap.insert("ITEM_BOTH", "value");
    // The same name as item and as list in one command: the list is expected to win, so lists have
    // to be mirrored after items.
    both->listMap.insert("ITEM_BOTH", {1, 2});
    // Written last, and still it loses: B_ENTRY is mirrored after A_ENTRY, so B/CMD_A replaces
    // A/CMD_A.
    first->commandMap.value("CMD_A")->itemMap.insert("ITEM_IN_B", "A/CMD_A");

    AgentQmlApplicationEngine engine;
    engine.init(); // without a dictionary: nothing
    QVERIFY(!engine.rootContext()->contextProperty("ITEM_SHARED").isValid());
    engine.dataClassController = &dictionary;
    engine.init();
    QCOMPARE(engine.rootContext()->contextProperty("ITEM_SHARED").toString(), QString("A/CMD_B"));
    QCOMPARE(engine.rootContext()->contextProperty("ITEM_IN_B").toString(), QString("B/CMD_A"));
    QCOMPARE(engine.rootContext()->contextProperty("ITEM_BOTH").toList(), (QVariantList{1, 2}));
}

void MainViewTest::mirrorValueKinds()
{
    Console console(false);
    console.dictionary.setDataClassVar("ITEM_USER_ACCESS_AUTH", 2);
    console.dictionary.setDataClassVar("ITEM_USER_ACCESS_SCREEN", QVariantList{"UA_TOP", "UA_VER"});
    // An item list of the dictionary, filled, and another one left empty.
    QStringList lists;
    // List names are gathered from the dictionary itself, so the test does not depend on a certain
    // list. The same name can stand under several commands, hence removeDuplicates(); lists[0] is
    // then filled and lists[1] left empty.
    for (DataClass *entry : qAsConst(console.dictionary.dataClassMap))
        for (CommandClass *command : qAsConst(entry->commandMap))
            lists << command->listMap.keys();
    lists.removeDuplicates();
    QVERIFY(lists.size() >= 2);
    console.dictionary.setDataClassVarList(lists[0], {1, 2, 3});
    console.dictionary.setDataClassVar("ITEM_LOGIN_SCREEN_VISIBLE", QVariant());
    console.init();

    QCOMPARE(console.evaluate("ITEM_USER_ACCESS_AUTH === 2").toBool(), true);
    QCOMPARE(console
                 .evaluate("Array.isArray(ITEM_USER_ACCESS_SCREEN) && "
                           "ITEM_USER_ACCESS_SCREEN.join(',')")
                 .toString(),
             QString("UA_TOP,UA_VER"));
    QCOMPARE(console.evaluate("Array.isArray(" + lists[0] + ") && " + lists[0] + ".join('+')")
                 .toString(),
             QString("1+2+3"));
    // An empty list still has to be an array, or a document that reads its length would raise an
    // error.
    QCOMPARE(console.evaluate("Array.isArray(" + lists[1] + ") && " + lists[1] + ".length === 0")
                 .toBool(),
             true);
    QCOMPARE(console.evaluate("ITEM_LOGIN_SCREEN_VISIBLE === undefined").toBool(), true);
}

void MainViewTest::mirrorNeverPublishesSecrets()
{
    Console console(false);
    // Fill every item of the dictionary, so a published one would show.
    QStringList secrets;
    QStringList published;
    for (DataClass *entry : qAsConst(console.dictionary.dataClassMap)) {
        for (CommandClass *command : qAsConst(entry->commandMap)) {
            for (auto item = command->itemMap.begin(); item != command->itemMap.end(); ++item) {
                // Overwrites the value in place through a mutable iterator, so an item published
                // by mistake would show up as valid and not pass for an unset one.
                item.value() = QStringLiteral("secret");
                (AgentQmlApplicationEngine::isSecretItem(item.key()) ? secrets : published)
                    << item.key();
            }
        }
    }
    for (const char *name :
         {"ITEM_LOGIN_INPUT_PASS", "ITEM_LOGIN_PASS", "ITEM_USER_ACCESS_PASSWORD",
          "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET"})
        QVERIFY2(secrets.contains(name), name);
    // Ends in PASS but counts as no secret, so isSecretItem() cannot go by that ending alone.
    QVERIFY(published.contains("ITEM_SHUTDOWN_OPTION_BYPASS"));

    console.init();
    for (const QString &name : qAsConst(secrets)) {
        QVERIFY2(!console.property(name.toLatin1()).isValid(), qPrintable(name));
        // typeof is used because it yields undefined for an undeclared name, where a plain
        // reference would raise an error.
        QCOMPARE(console.evaluate("typeof " + name).toString(), QString("undefined"));
    }
    QCOMPARE(console.property("ITEM_SHUTDOWN_OPTION_BYPASS").toString(), QString("secret"));
}

void MainViewTest::mirrorFollowsTheDictionaryOnlyWhenRun()
{
    Console console;
    console.dictionary.setDataClassVar("ITEM_USER_ACCESS_AUTH", 1);
    // The dictionary and the context hold separate copies: the new value stays unseen until
    // CMD_ID_ITEM runs the mirror.
    QVERIFY(console.property("ITEM_USER_ACCESS_AUTH").toInt() != 1);
    // The command reports false although it did its work, so its result does not tell whether the
    // mirror ran.
    QVERIFY(!console.command(QLatin1String("CMD_ID_ITEM")));
    QCOMPARE(console.property("ITEM_USER_ACCESS_AUTH").toInt(), 1);
}

void MainViewTest::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("payload"); // "text:..." an EventData, "entry:..." a DataClass
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("error popup") << "CMD_ID_ERRORPOPUP"
                                 << "text:22" << true << QStringList{"showErrorPopup:22"};
    QTest::newRow("error popup, not a number")
        << "CMD_ID_ERRORPOPUP"
        << "text:x" << true << QStringList{"showErrorPopup:0"};
    // Arguments after a "/", separated as the actions pack them.
    QTest::newRow("error popup with arguments")
        << "CMD_ID_ERRORPOPUP"
        << "text:29/AB:CD\x1f/tmp/Trusted Agents" << true
        << QStringList{"showErrorPopup:29:AB:CD|/tmp/Trusted Agents"};
    QTest::newRow("toast") << "CMD_ID_TOAST"
                           << "text:5" << true << QStringList{"showToast:5"};
    QTest::newRow("confirm") << "CMD_ID_CONFIRM"
                             << "" << true << QStringList{"SCHEDULE.showConfirm"};
    QTest::newRow("confirm ok") << "CMD_ID_CONFIRM_OK"
                                << "" << true << QStringList{"SCHEDULE.showConfirmOk"};
    QTest::newRow("reflect top page")
        << "CMD_ID_REFLECT"
        << "entry:SCREEN_ID_TOP" << true << QStringList{"TOP.updateEventLog", "TOP.updateUpsList"};
    QTest::newRow("reflect sensitivity list") << "CMD_ID_REFLECT"
                                              << "entry:DATA_ID_GET_UPS_SENSITIVITY_LIST" << true
                                              << QStringList{"UPS_SETTING.checkSensData"};
    QTest::newRow("reflect easy shutdown parameters")
        << "CMD_ID_REFLECT"
        << "entry:SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY" << true
        << QStringList{"SHUTDOWN.reflectParameter"};
    QTest::newRow("reflect a screen not loaded")
        << "CMD_ID_REFLECT"
        << "entry:SCREEN_ID_SCRIPT_SETTING" << true << QStringList{};
    QTest::newRow("reflect a screen without a row")
        << "CMD_ID_REFLECT"
        << "entry:SCREEN_ID_EVENT_LOG" << true << QStringList{};
    QTest::newRow("translation broadcast")
        << "CMD_ID_SCREEN_TRANSLATE"
        << "" << true << QStringList{"TOP.translate", "UPS_SETTING.translate", "screen.translate"};
    QTest::newRow("list update") << "CMD_ID_LIST_UPDATE"
                                 << "" << false << QStringList{};
    QTest::newRow("item") << "CMD_ID_ITEM"
                          << "" << false << QStringList{};
    QTest::newRow("change without payload") << "CMD_ID_CHANGE"
                                            << "" << false << QStringList{};
    QTest::newRow("unknown command") << "CMD_ID_NOTHING"
                                     << "" << false << QStringList{};
    // The trailing space makes this another id; names are compared whole and not trimmed.
    QTest::newRow("near miss") << "CMD_ID_TOAST "
                               << "text:5" << false << QStringList{};
}

void MainViewTest::commands()
{
    QFETCH(QString, command);
    QFETCH(QString, payload);
    QFETCH(bool, result);
    QFETCH(QStringList, calls);

    Console console;
    // QLatin1String only points at the bytes, so this array has to stay alive for the whole call.
    const QByteArray id = command.toLatin1();
    std::unique_ptr<AbstractAppData> data;
    if (payload.startsWith("text:")) {
        EventData text;
        // Takes the part before the first slash as value and all that follows as target, later
        // slashes included. The row with code 29 gives the value 29 and a target of two arguments,
        // AB:CD and /tmp/Trusted Agents, parted by the 0x1f character.
        text.value = payload.mid(5).section('/', 0, 0);
        text.target = payload.mid(5).section('/', 1, -1);
        data = std::make_unique<AbstractAppData>(ConvertUtils().convToVariant(text));
    } else if (payload.startsWith("entry:")) {
        DataClass entry(*console.dictionary.dataClassMap.value(payload.mid(6)));
        data = std::make_unique<AbstractAppData>(ConvertUtils().convToVariant(entry));
    }
    QCOMPARE(console.command(QLatin1String(id.constData(), id.size()), data.get()), result);
    QStringList seen = console.calls();
    // The broadcast may reach the documents in any order, so only this case is sorted. The other
    // rows compare the order as well, such as the event log before the UPS list on the top page.
    if (command == "CMD_ID_SCREEN_TRANSLATE")
        seen.sort();
    QCOMPARE(seen, calls);
    // None of these rows asks for an action or changes the current screen; the one change command
    // among them has no payload and is refused.
    QVERIFY(console.actions->sent.isEmpty());
    QCOMPARE(console.view()->currentScreenId(), QString());
}

// The three UPS list models are separate and follow the stored UPS list at
// each UPS check.
void MainViewTest::upsCheckReloadsTheUpsListModels()
{
    Console console;
    const QStringList models{"topPageInfoUpsListModel", "upsSettingUpsListModel",
                             "manualOperateUpsListModel"};
    for (const QString &model : models)
        QCOMPARE(console.evaluate(model + ".rowCount()").toInt(), 0);
    QList<QVariant> list;
    for (const char *id : {"UPS1", "UPS2"}) {
        CommandClass record;
        record.itemMap.insert("STRUCT_UPS_ID", QString(id));
        list << ConvertUtils().convToVariant(record);
    }
    console.dictionary.setDataClassVarList("ITEM_UPS_LIST", list);
    QVERIFY(console.command(CMD_ID_UPS_UPDATE));
    for (const QString &model : models) {
        QCOMPARE(console.evaluate(model + ".rowCount()").toInt(), 2);
        QCOMPARE(console.evaluate(model + ".get(1).id").toString(), QStringLiteral("UPS2"));
    }
    // A selection made in one model has to leave the others at row 0; a shared object would report
    // 1 here.
    console.evaluate("topPageInfoUpsListModel.setSelectRow(1)");
    QCOMPARE(console.evaluate("topPageInfoUpsListModel.getSelectRow()").toInt(), 1);
    QCOMPARE(console.evaluate("upsSettingUpsListModel.getSelectRow()").toInt(), 0);
}

void MainViewTest::upsCheck()
{
    Console console;
    bool countChanged = false;
    // The action reports through the event's own payload: it writes a bool there, and the view
    // reads it after the call. The capture by reference lets the test change the answer between
    // two checks.
    console.actions->reactions.insert("ACT_UPS_LIST_GET",
                                      [&](AbstractAppEvent *event, InterfaceAppController *) {
                                          event->appData()->setData(countChanged);
                                          return true;
                                      });
    QVERIFY(console.command(CMD_ID_UPS_UPDATE));
    QCOMPARE(console.sentActions(), QStringList{"ACT_UPS_LIST_GET"});
    QCOMPARE(console.actions->sent[0].sender, QString("VIEW_MAIN"));
    QVERIFY(console.calls().isEmpty());
    QVERIFY(console.view()->upsCheckTimer().isActive());
    QCOMPARE(console.view()->upsCheckTimer().interval(), 5000);

    countChanged = true;
    // Calls the timer's handler directly instead of waiting 5000 ms. With the count changed, the
    // loaded documents are told; their order is open, hence the sort.
    QVERIFY(console.view()->updateUPSCheckTimeout());
    QStringList seen = console.calls();
    seen.sort();
    QCOMPARE(seen, (QStringList{"TOP.upsUpdate", "UPS_SETTING.upsUpdate", "screen.upsUpdate"}));

    // Passing true stops the timer and sends no action, so the log stays at the two checks made
    // before.
    QVERIFY(console.view()->updateUPSCheckTimeout(true));
    QVERIFY(!console.view()->upsCheckTimer().isActive());
    QCOMPARE(console.actions->sent.size(), 2);
}

void MainViewTest::transitionScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("action"); // empty: nothing sent

    // The normal and the easy shutdown settings share one action, so the screen id in the payload
    // is what tells them apart. The two rows with an empty action are ids that transitionScreen()
    // has to refuse.
    const QList<QPair<const char *, const char *>> rows{
        {"SCREEN_ID_AGENT_LIST", "ACT_AGENTLIST_DSP"},
        {"SCREEN_ID_TOP", "ACT_TOPPAGEINFO_DSP"},
        {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING", "ACT_SHUTDOWN_PARAMETER_SETTING_DSP"},
        {"SCREEN_ID_SHUTDOWN_PARAMETER_SETTING_EASY", "ACT_SHUTDOWN_PARAMETER_SETTING_DSP"},
        {"SCREEN_ID_OPTION_SETTING", "ACT_OPTION_SETTING_DSP"},
        {"SCREEN_ID_SCRIPT_SETTING", "ACT_SCRIPT_SETTING_DSP"},
        {"SCREEN_ID_SCHEDULE_REGISTER", "ACT_SCHEDULE_REGISTER_DSP"},
        {"SCREEN_ID_SCHEDULE_SETTING", "ACT_SCHEDULE_SETTING_DSP"},
        {"SCREEN_ID_EVENT_LOG", "ACT_EVENT_LOG_DSP"},
        {"SCREEN_ID_DATA_LOG", "ACT_DATA_LOG_DSP"},
        {"SCREEN_ID_ACTION_SETTING", "ACT_ACTION_SETTING_DSP"},
        {"SCREEN_ID_UPS_STARTUP_SETTING", "ACT_UPS_STARTUP_SETTING_DSP"},
        {"SCREEN_ID_UPS_SETTING", "ACT_UPS_SETTING_DSP"},
        {"SCREEN_ID_COMMUNICATION_SETTINGS", "ACT_COMMUNICATION_SETTINGS_DSP"},
        {"SCREEN_ID_MANUAL_OPERATE", "ACT_MANUAL_OPERATE_DSP"},
        {"SCREEN_ID_COMMAND_SEND", "ACT_COMMAND_SEND_DSP"},
        {"SCREEN_ID_USER_ACCESS_RIGHTS_SETTING", "ACT_USER_ACCESS_RIGHTS_SETTING_DSP"},
        {"SCREEN_ID_SYNCHRONIZATION_SETTING", "ACT_SYNCHRONIZATION_SETTING_DSP"},
        {"SCREEN_ID_VERSION_INFO", "ACT_VERSION_INFO_DSP"},
        {"SCREEN_ID_SYSTEM_INFO", "ACT_SYSTEM_INFO_DSP"},
        {"SCREEN_ID_ADMINISTRATOR_INFO", "ACT_ADMINISTRATOR_INFO_DSP"},
        {"SCREEN_ID_LOGOFF", "ACT_LOGOFF"},
        {"SCREEN_ID_PRODUCT_PAGE", ""},
        {"SCREEN_ID_BASIC_SCREEN", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << row.first << row.second;
}

void MainViewTest::transitionScreen()
{
    QFETCH(QString, screen);
    QFETCH(QString, action);

    Console console;
    // As a document calls it.
    const QVariant result = console.evaluate("qmlTranse.transitionScreen('" + screen + "')");
    // True means that an action took the request. The scripted one returns true, so false can only
    // come from a screen without an action.
    QCOMPARE(result.toBool(), !action.isEmpty());
    if (action.isEmpty()) {
        QVERIFY(console.actions->sent.isEmpty());
        return;
    }
    QCOMPARE(console.actions->sent.size(), 1);
    const Sent sent = console.actions->sent[0];
    QCOMPARE(sent.action, action);
    QCOMPARE(sent.eventId, QString("EVT_ID_RUN"));
    QCOMPARE(sent.sender, QString("VIEW_MAIN"));
    QCOMPARE(sent.screen, screen);
    QCOMPARE(sent.data, QString());
    QCOMPARE(sent.row, 0);
}

void MainViewTest::sendEventAndListEvent()
{
    Console console;
    console.actions->reactions.insert(
        "ACT_REFUSING", [](AbstractAppEvent *, InterfaceAppController *) { return false; });
    QVERIFY(
        console.evaluate("qmlTranse.sendEvent('ACT_GETDATA', 'SCREEN_ID_EVENT_LOG', '')").toBool());
    QVERIFY(console.evaluate("qmlTranse.replaceListEvent('SCREEN_ID_SCRIPT_SETTING', 'DEL', 3)")
                .toBool());
    // The script holds an escaped NUL inside the name. The event arrives at ACT_LO, so the name
    // ends at the NUL and the rest is dropped.
    QVERIFY(console.evaluate("qmlTranse.sendEvent('ACT_LO\\u0000GIN', 'S', 'd')").toBool());
    QVERIFY(!console.evaluate("qmlTranse.sendEvent('ACT_REFUSING', '', '')").toBool());
    // No action of that name: delivered to nobody.
    QVERIFY(!console.evaluate("qmlTranse.sendEvent('NO_SUCH_ACTION', '', '')").toBool());

    QCOMPARE(console.sentActions(),
             (QStringList{"ACT_GETDATA", "ACT_LIST", "ACT_LO", "ACT_REFUSING"}));
    const Sent getData = console.actions->sent[0];
    QCOMPARE(getData.screen, QString("SCREEN_ID_EVENT_LOG"));
    QCOMPARE(getData.data, QString());
    QCOMPARE(getData.row, 0);
    const Sent list = console.actions->sent[1];
    QCOMPARE(list.screen, QString("SCREEN_ID_SCRIPT_SETTING"));
    QCOMPARE(list.data, QString("DEL"));
    QCOMPARE(list.row, 3);

    // Not tied to a controller, so even a known screen or action gives false.
    ViewEventTransmit detached;
    QVERIFY(!detached.transitionScreen("SCREEN_ID_TOP"));
    QVERIFY(!detached.sendEvent("ACT_GETDATA", "", ""));
    QVERIFY(!detached.replaceListEvent("", "", 0));
    // One entry for each row of transitionScreen_data() that has an action: 24 rows less the
    // product page and the basic screen.
    QCOMPARE(detached.screenTable().size(), 22);
}

void MainViewTest::screenChangeToTheBasicScreen()
{
    Console console;
    console.dictionary.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 3);
    Console *self = &console;
    // The reaction sends the change to the top page from inside the change to the basic screen, so
    // the two run nested and the inner one decides which screen stays current.
    console.actions->reactions.insert("ACT_TOPPAGEINFO_DSP",
                                      [self](AbstractAppEvent *, InterfaceAppController *) {
                                          return self->change("SCREEN_ID_TOP");
                                      });
    // False although the change took effect; the checks below go by the state and not by the
    // result.
    QVERIFY(!console.change("SCREEN_ID_BASIC_SCREEN"));

    QCOMPARE(console.property("fullDisplayAreaPath").toString(), QString("qrc:/qml/Top.qml"));
    QCOMPARE(console.property("contentsAreaPath").toString(),
             QString("qrc:/qml/TopPage/TopPageInfo.qml"));
    QCOMPARE(console.property("isLogin").toBool(), true);
    QVERIFY(console.view()->isLoggedIn());
    QCOMPARE(console.view()->currentScreenId(), QString("SCREEN_ID_TOP"));
    QVERIFY(console.view()->refreshTimer().isActive());
    QCOMPARE(console.view()->refreshTimer().interval(), 3000);
    QVERIFY(!console.view()->upsCheckTimer().isActive());
    // The displayed mark goes to the inner screen, and the basic screen that framed it does not
    // keep it.
    QVERIFY(console.dictionary.dataClassMap.value("SCREEN_ID_TOP")->displayed);
    QVERIFY(!console.dictionary.dataClassMap.value("SCREEN_ID_BASIC_SCREEN")->displayed);
    // The top page's request, then the UPS check of its screen change.
    QCOMPARE(console.sentActions(), (QStringList{"ACT_TOPPAGEINFO_DSP", "ACT_UPS_LIST_GET"}));
    QCOMPARE(console.actions->sent[0].screen, QString("SCREEN_ID_TOP"));
    // The first change found no screen current: no translation before the
    // basic screen; its inner change to the top page translated once.
    QCOMPARE(console.calls().filter(".translate").size(), 3);
}

void MainViewTest::failedTopPageKeepsTheAgentList()
{
    Console console;
    Console *self = &console;
    // A failed request shows its popup and returns to the agent list.
    console.actions->reactions.insert("ACT_TOPPAGEINFO_DSP",
                                      [self](AbstractAppEvent *, InterfaceAppController *) {
                                          // The return to the agent list comes first and the popup
                                          // after it, both within the still-running change to the
                                          // basic screen. When that change resumes, it has to
                                          // leave the agent list on show and the user logged off.
                                          self->change("SCREEN_ID_AGENT_LIST");
                                          self->commandWithText(CMD_ID_ERRORPOPUP, "22");
                                          return false;
                                      });
    console.change("SCREEN_ID_BASIC_SCREEN");

    QCOMPARE(console.property("fullDisplayAreaPath").toString(),
             QString("qrc:/qml/AgentList/AgentList.qml"));
    QCOMPARE(console.property("isLogin").toBool(), false);
    QVERIFY(!console.view()->isLoggedIn());
    QCOMPARE(console.view()->currentScreenId(), QString("SCREEN_ID_AGENT_LIST"));
    QVERIFY(console.calls().contains("showErrorPopup:22"));
    QVERIFY(!console.view()->upsCheckTimer().isActive());
}

// The agent-list refresh waits for its reply with events running, so a
// login can complete inside it; its screen change then comes too late.
void MainViewTest::lateAgentListRefreshKeepsTheLogon()
{
    Console console;
    Console *self = &console;
    console.actions->reactions.insert("ACT_TOPPAGEINFO_DSP",
                                      [self](AbstractAppEvent *, InterfaceAppController *) {
                                          return self->change("SCREEN_ID_TOP");
                                      });
    console.change("SCREEN_ID_AGENT_LIST");
    console.change("SCREEN_ID_BASIC_SCREEN");
    QVERIFY(console.view()->isLoggedIn());

    // Only the sender differs from the next change to the agent list below. Coming from the list's
    // refresh while logged in, the change is dropped; coming from ACT_SOCKETERROR_CHECK it logs
    // off.
    console.change("SCREEN_ID_AGENT_LIST", QLatin1String("ACT_AGENTLIST_UPDATE_DSP"));
    QVERIFY(console.view()->isLoggedIn());
    QCOMPARE(console.view()->currentScreenId(), QString("SCREEN_ID_TOP"));
    QCOMPARE(console.property("fullDisplayAreaPath").toString(), QString("qrc:/qml/Top.qml"));

    // Any other action's return to the list (a logoff, a lost link) still
    // takes it; and logged off, the refresh shows its list as before.
    console.change("SCREEN_ID_AGENT_LIST", QLatin1String("ACT_SOCKETERROR_CHECK"));
    QVERIFY(!console.view()->isLoggedIn());
    QCOMPARE(console.view()->currentScreenId(), QString("SCREEN_ID_AGENT_LIST"));
    console.change("SCREEN_ID_AGENT_LIST", QLatin1String("ACT_AGENTLIST_UPDATE_DSP"));
    QCOMPARE(console.view()->currentScreenId(), QString("SCREEN_ID_AGENT_LIST"));
}

// The three log charts are published to the pages as hidden windows; back
// on the agent list none of them stays open over another agent's data.
void MainViewTest::chartWindowsCloseOnTheAgentList()
{
    Console console;
    QList<QWidget *> charts;
    for (const char *name : {"eventLogGraphEvent", "eventLogGraphWeek", "dataLogGraph"}) {
        auto *chart = qobject_cast<QWidget *>(console.property(name).value<QObject *>());
        QVERIFY2(chart, name);
        QVERIFY(!chart->isVisible());
        // Opened by hand here. Moving to the event log must leave the charts open, so their
        // closing is tied to the agent list and not to each screen change.
        chart->show();
        charts << chart;
    }
    console.change("SCREEN_ID_EVENT_LOG");
    for (QWidget *chart : charts)
        QVERIFY(chart->isVisible());
    console.change("SCREEN_ID_AGENT_LIST");
    for (QWidget *chart : charts)
        QVERIFY(!chart->isVisible());
}

void MainViewTest::sameScreenAgainAndMovingOn()
{
    Console console;
    // Until a display action has read the interval, nothing is refreshed.
    console.change("SCREEN_ID_AGENT_LIST");
    QVERIFY(!console.view()->refreshTimer().isActive());
    console.dictionary.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 1);
    console.change("SCREEN_ID_AGENT_LIST");
    QVERIFY(console.view()->refreshTimer().isActive());
    QCOMPARE(console.view()->refreshTimer().interval(), 1000);
    // The first change found no screen current and the second went to the same screen, and neither
    // counts as a move that needs translating.
    QVERIFY(console.calls().isEmpty());

    // Again: no translation, the mirror runs and the timer restarts.
    console.dictionary.setDataClassVar("ITEM_USER_ACCESS_AUTH", 7);
    console.dictionary.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 2);
    console.change("SCREEN_ID_AGENT_LIST");
    QVERIFY(console.calls().isEmpty());
    QCOMPARE(console.property("ITEM_USER_ACCESS_AUTH").toInt(), 7);
    QCOMPARE(console.view()->refreshTimer().interval(), 2000);
    QVERIFY(console.dictionary.dataClassMap.value("SCREEN_ID_AGENT_LIST")->displayed);

    // A screen inside the basic screen: translation, the UPS check, the
    // contents path; the event log has no refresh.
    console.change("SCREEN_ID_EVENT_LOG");
    // A single broadcast gives three calls: TOP, UPS_SETTING and screen. A larger count would mean
    // that the earlier changes had translated too.
    QCOMPARE(console.calls().filter(".translate").size(), 3);
    QVERIFY(!console.dictionary.dataClassMap.value("SCREEN_ID_AGENT_LIST")->displayed);
    QVERIFY(console.dictionary.dataClassMap.value("SCREEN_ID_EVENT_LOG")->displayed);
    QCOMPARE(console.property("contentsAreaPath").toString(),
             console.dictionary.dataClassMap.value("SCREEN_ID_EVENT_LOG")->url);
    // The outer path still names the agent list: a change to an inner screen sets only the
    // contents path.
    QCOMPARE(console.property("fullDisplayAreaPath").toString(),
             QString("qrc:/qml/AgentList/AgentList.qml"));
    QVERIFY(!console.view()->refreshTimer().isActive());
    QVERIFY(console.view()->upsCheckTimer().isActive());
    // One entry in total, so the three changes to the agent list sent no UPS check.
    QCOMPARE(console.sentActions(), QStringList{"ACT_UPS_LIST_GET"});

    // Back to the agent list stops the UPS check.
    console.change("SCREEN_ID_AGENT_LIST");
    QVERIFY(!console.view()->upsCheckTimer().isActive());
    QVERIFY(console.view()->refreshTimer().isActive());
}

void MainViewTest::refreshTick_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("update sends its screen change") << "change";
    QTest::newRow("update refused without a change") << "refused";
    QTest::newRow("update fails back to the agent list") << "agent list";
}

void MainViewTest::refreshTick()
{
    QFETCH(QString, outcome);
    Console console;
    console.dictionary.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 1);
    console.change("SCREEN_ID_UPS_SETTING");
    QVERIFY(console.view()->refreshTimer().isActive());
    // Drops what the screen change itself sent, so that first() below is the update action.
    console.actions->sent.clear();

    Console *self = &console;
    console.actions->reactions.insert(
        "ACT_UPS_SETTING_UPDATE_DSP_ACTION",
        [self, outcome](AbstractAppEvent *, InterfaceAppController *) {
            // Acts out the row: send the same screen again, refuse, or fall back to the agent list
            // after storing a new interval of 4.
            if (outcome == "change")
                self->change("SCREEN_ID_UPS_SETTING");
            if (outcome == "agent list") {
                self->dictionary.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 4);
                self->change("SCREEN_ID_AGENT_LIST");
            }
            return outcome != "refused";
        });
    // Calls the handler directly, so the tick does not depend on the running timer.
    console.view()->updateTimeout();

    QCOMPARE(console.sentActions().first(), QString("ACT_UPS_SETTING_UPDATE_DSP_ACTION"));
    QCOMPARE(console.actions->sent.first().screen, QString("SCREEN_ID_UPS_SETTING"));
    // Every outcome leaves the refresh running, at the interval of the screen
    // now shown.
    QVERIFY(console.view()->refreshTimer().isActive());
    // The 4 seconds stored in the agent list case give 4000 ms; the other two keep the 1 set at
    // the start.
    QCOMPARE(console.view()->refreshTimer().interval(), outcome == "agent list" ? 4000 : 1000);
    QCOMPARE(console.view()->currentScreenId(),
             QString(outcome == "agent list" ? "SCREEN_ID_AGENT_LIST" : "SCREEN_ID_UPS_SETTING"));
}

void MainViewTest::keepAliveOnInput()
{
    Console console;
    auto *view = static_cast<ClockedMainView *>(console.view());
    // A bare QObject that is not handed to the view: the view can notice this input only by
    // watching events for the whole application.
    QObject target;
    auto move = [&](qint64 atMs) {
        view->now = 1'800'000'000 + atMs;
        QMouseEvent event(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
    };
    auto keepAlives = [&] { return console.sentActions().filter("ACT_KEEP_ALIVE").size(); };

    move(0);
    move(4000);
    QCOMPARE(keepAlives(), 0);

    Console *self = &console;
    console.actions->reactions.insert("ACT_TOPPAGEINFO_DSP",
                                      [self](AbstractAppEvent *, InterfaceAppController *) {
                                          return self->change("SCREEN_ID_TOP");
                                      });
    console.change("SCREEN_ID_BASIC_SCREEN");
    QVERIFY(view->isLoggedIn());

    // Moves 4 s apart: one at once, the next only once more than 5000 ms
    // have passed.
    const QList<QPair<qint64, int>> moves{{10000, 1}, {14000, 1}, {18000, 2},
                                          {22000, 2}, {23000, 2}, {28000, 3}};
    // The gap counts from the last message sent, not from the last move. 10000 sends; 14000 is
    // 4000 later and does not; 18000 is 8000 later and does. 22000 and 23000 are 4000 and 5000
    // after that and do not, as the limit itself is not enough. 28000 is 10000 after and sends the
    // third.
    for (const auto &step : moves) {
        move(step.first);
        QCOMPARE(keepAlives(), step.second);
    }
    const Sent sent = console.actions->sent.last();
    QCOMPARE(sent.sender, QString("VIEW_MAIN"));
    QCOMPARE(sent.eventId, QString("EVT_ID_RUN"));
    QCOMPARE(sent.screen, QString());

    // Exactly 5000 ms later is not enough; a key press counts; other events do not.
    view->now += 5000;
    QEvent other(QEvent::FocusIn);
    QCoreApplication::sendEvent(&target, &other);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &key);
    QCOMPARE(keepAlives(), 3);
    // One more millisecond makes 5001. FocusIn still does nothing, and the key press that follows
    // sends the fourth.
    view->now += 1;
    QCoreApplication::sendEvent(&target, &other);
    QCOMPARE(keepAlives(), 3);
    QCoreApplication::sendEvent(&target, &key);
    QCOMPARE(keepAlives(), 4);

    // Logged off: input sends nothing.
    console.change("SCREEN_ID_AGENT_LIST");
    // Far more than 5000 ms after the last message, so only the logged-off state can hold the next
    // one back.
    move(60000);
    QCOMPARE(keepAlives(), 4);
}

// The charts are widgets, so the tests need the QApplication that QTEST_MAIN creates when Qt
// Widgets is in use. The moc output is included below because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(MainViewTest)
#include "tst_mainview.moc"
