/*
 * Checks the top page's actions and its UPS list model. The actions run with a real item table and
 * registry, their requests cross a local socket to a scripted agent, and a recording view notes
 * what it is told; the model tests fill a table by hand instead. A test scripts the agent, stores
 * starting values, runs an action by name and then compares requests, view messages and table.
 * Scripted answers are read while a request is served and have no lock, so they are to be set
 * between runs; the log of requests is guarded by a mutex.
 */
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
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "FakeAgent.h"
#include "RecordMetaTypes.h"
#include "toppage/TopPageInfoUpsListModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using namespace AppEventNames;
// Both ends use this name: the agent listens on it and the adapter connects to it, so the two
// calls must stay in step.
const QString SERVER = QStringLiteral("UISERVER_SOCKETSERVER");

// What the main view was told: command id and the entry id or data text.
QString describe(const AbstractAppEvent *event)
{
    // The detail stays empty when the event has no data or data of another type, but the blank
    // after the command id is still added. That is why a bare command is expected as
    // "CMD_ID_UPS_UPDATE " with a blank at its end.
    QString detail;
    if (event->appData()) {
        const QVariant data = event->appData()->getData();
        if (data.userType() == qMetaTypeId<EventData>())
            detail = ConvertUtils().convToEventData(data).value;
        else if (data.userType() == qMetaTypeId<DataClass>())
            detail = ConvertUtils().convToDataClass(data).id;
    }
    return QString(event->eventId()) + " " + detail;
}

// Stands in for the main view: it writes down each command in order of arrival and shows nothing.
class RecordingView : public AbstractViewObject
{
public:
    RecordingView(QLatin1String name, InterfaceAppController *controller, QStringList *log)
        : AbstractViewObject(name, controller), log(log)
    {
    }
    bool execCommandEvent(AbstractAppEvent *event) override
    {
        log->append(describe(event));
        // A screen change is logged but answered with false, other commands with true. The display
        // action passes this answer on, so display() expects false even when the page was shown.
        return event->eventId() != CMD_ID_CHANGE;
    }
    // Points to the list inside the factory and is not owned here, so the factory has to live as
    // long as the view is in use.
    QStringList *log;
};

class RecordingViewFactory : public AbstractViewFactory
{
public:
    AbstractViewObject *createViewObject(QLatin1String name, InterfaceAppController *controller,
                                         QObject *) override
    {
        // Views other than the main one are not created, and the caller gets nullptr for them.
        return name == VIEW_MAIN ? new RecordingView(name, controller, &commands) : nullptr;
    }
    // The log lies in the factory and not in the view, so a test can reach it through
    // Console::views without knowing when the view was made.
    QStringList commands;
};

// One command of a request as it reached the agent.
struct SentCommand
{
    // These fields are copied before the scripted answer changes the command, so they show what
    // the console sent and not what it got back.
    QString destination;
    QVariant argument;
    int sendFlags;
};

// The agent's side of the console link: answers each record with every
// command's result 0 unless a command or an entry is scripted otherwise, and
// keeps what each request asked for.
class ScriptedAgent
{
public:
    using Answer = std::function<void(CommandClass &)>;

    ScriptedAgent()
    {
        // Listening starts in the constructor, so the agent has to exist before an adapter
        // connects. The responder keeps a pointer to this object, which therefore must stay where
        // it is.
        QVERIFY(fake.listenLocal(SERVER));
        fake.setResponder(
            [this](const QVariant &id, const QVariantList &list) { return respond(id, list); });
    }

    // The entries of the requests, in order.
    QStringList entries()
    {
        QMutexLocker locker(&mutex);
        QStringList ids;
        for (const auto &request : qAsConst(requests))
            ids << request.first;
        return ids;
    }
    // An index past the last request gives an empty map, so a missing request shows up as a failed
    // comparison of keys. The result is a copy and stays usable after clear().
    QMap<QString, SentCommand> request(int at)
    {
        QMutexLocker locker(&mutex);
        return requests.value(at).second;
    }
    // Forgets the requests but keeps the scripted answers and errors, so a further run meets the
    // same agent with an empty log.
    void clear()
    {
        QMutexLocker locker(&mutex);
        requests.clear();
    }

    // Keyed by command name, such as GET_UPS_LIST, while the two containers below go by entry id,
    // such as DATA_ID_UPS_LIST.
    QMap<QString, Answer> answers;
    QMap<QString, int> commuErrors; // by entry id
    QSet<QString> unreadable;       // entries answered with a broken frame
    // Public because the busy case in display() replaces the responder and queues a raw reply.
    FakeAgent fake;

private:
    // Logs a request, lets the scripted answers fill in its commands and sends the same record
    // back. Commands without a script return with result 0 and their items unchanged. A scripted
    // communication error is added to the filled record, so the console has to ignore the contents
    // because of the error and not because they are missing.
    QByteArray respond(const QVariant &id, const QVariantList &list)
    {
        auto record = list.value(0).value<ExternalCommunicationDataClass>();
        QMap<QString, CommandClass> commands = record.commandClassMap();
        QMap<QString, SentCommand> sent;
        for (auto command = commands.begin(); command != commands.end(); ++command) {
            sent.insert(command.key(),
                        {command->destination, command->argument1, command->sendFlags});
            // The default result comes before the scripted answer, so an answer can replace it:
            // GET_UPS_LIST sets -1 when there is no UPS.
            command->result = 0;
            if (answers.contains(command.key()))
                answers.value(command.key())(command.value());
        }
        {
            QMutexLocker locker(&mutex);
            requests.append({record.screenID(), sent});
        }
        // The request is already logged at this point, so an entry with a broken reply still
        // counts in entries(). The frame is broken by a text in the place of the request's id.
        if (unreadable.contains(record.screenID()))
            return FakeAgent::frame(QStringLiteral("not a number"), {});
        // The loop worked on a copy of the map, so without this call the results and values would
        // be missing from the reply.
        record.setCommandClassMap(commands);
        // Entries that have no scripted error get 0, the value for a good exchange.
        record.setCommuError(ExternalCommunicationDataClass::EXT_COMM_ERROR(
            commuErrors.value(record.screenID(), 0)));
        return FakeAgent::frame(id, {QVariant::fromValue(record)});
    }

    QMutex mutex;
    // The position is the order of arrival, so request(1) is the second request since the last
    // clear().
    QList<QPair<QString, QMap<QString, SentCommand>>> requests;
};

QVariant upsRecord(const QString &id, const QString &port, const QString &model, int state,
                   int battery)
{
    // An entry of a list is a CommandClass of its own, packed in a QVariant. The model shows these
    // keys under shorter role names, for example STRUCT_UPS_COMPORT as comport.
    CommandClass record;
    record.itemMap = {{"STRUCT_UPS_ID", id},
                      {"STRUCT_UPS_COMPORT", port},
                      {"STRUCT_UPS_MODEL", model},
                      {"STRUCT_UPS_STATE", state},
                      {"STRUCT_BATTERY_STATE", battery}};
    return ConvertUtils().convToVariant(record);
}

QVariant eventRecord(const QString &date, int id, const QString &detail)
{
    CommandClass record;
    record.itemMap = {{"STRUCT_EVENTLOG_DATE_TOP", date},
                      {"STRUCT_EVENTLOG_ID_TOP", id},
                      {"STRUCT_EVENTLOG_CONTENT_TOP", detail}};
    return ConvertUtils().convToVariant(record);
}

// Without a UPS these items become empty texts, while the number items below become 0. The tests
// therefore check the two groups separately.
const QStringList UPS_TEXT_ITEMS{"ITEM_BATTERY_DATE", "ITEM_BATTERY_EXCHANGE", "ITEM_NEXT_SHUTDOWN",
                                 "ITEM_NEXT_STARTUP"};
// The order counts: answerTopPage() hands out its six values by position in this list.
const QStringList UPS_STATUS_ITEMS{"ITEM_UPS_INPUT_VOLTAGE",    "ITEM_UPS_OUTPUT_VOLUTAGE",
                                   "ITEM_UPS_INPUT_FREQ",       "ITEM_UPS_OUTPUT_FREQ",
                                   "ITEM_UPS_CONNECT_CAPACITY", "ITEM_UPS_BATTERY_CAPACITY"};

// The console with the real dictionary and registry (with its reply check),
// a recording main view and a scripted agent on the local link.
struct Console
{
    // Builds the console from the inside out: record types and table first, then the view factory
    // and the registry that uses table and adapter, then the controller, and the connection last.
    // The agent member was made earlier and is already listening.
    Console()
    {
        registerRecordMetaTypes();
        table.init();
        views = new RecordingViewFactory;
        registry = new AppActionFactory(&table, &adapter, nullptr);
        controller = std::make_unique<AppController>(views, registry);
        QCOMPARE(adapter.connectToServer(QString(), 0, SERVER, 10000), 0);
        // The UPS-count check is due only when a test moves the clock.
        for (const char *name :
             {"ACT_UPS_LIST_GET", "ACT_TOPPAGEINFO_DSP", "ACT_TOPPAGEINFO_UPDATE_DSP"})
            registry->createAction(QLatin1String(name), controller.get())->setClock([this] {
                return now;
            });
    }

    // The body runs before the members are destroyed, so the controller and the registry can still
    // be asked here.
    ~Console()
    {
        // The actions the controller never took are still the test's.
        for (const char *name :
             {"ACT_UPS_LIST_GET", "ACT_TOPPAGEINFO_DSP", "ACT_TOPPAGEINFO_UPDATE_DSP"}) {
            // Actions the controller lists are left to it, since deleting them here as well would
            // free them twice. For the others createAction has to hand back the object made in the
            // constructor.
            if (!controller->actions().contains(QLatin1String(name)))
                delete registry->createAction(QLatin1String(name), controller.get());
        }
    }

    // With answer the given value is the payload, and what the action left in it is copied back.
    // Without it an event for SCREEN_ID_TOP is sent. The returned bool is the result of the event
    // and has nothing to do with the payload: an unchanged UPS count returns true with the answer
    // false.
    bool run(const char *action, QVariant *answer = nullptr, QLatin1String id = EVT_ID_RUN)
    {
        EventData request;
        request.target = QStringLiteral("SCREEN_ID_TOP");
        AbstractAppData payload(answer ? *answer : ConvertUtils().convToVariant(request));
        const bool result = AppEventTransmit::sendEventToController(
            QLatin1String(action), id, &payload, QLatin1String("tst"), controller.get());
        if (answer)
            *answer = payload.getData();
        return result;
    }

    // Gives a pointer into the table, which keeps the command. The entry must exist in the
    // dictionary, because a missing one would give a null pointer that is followed at once.
    CommandClass *command(const char *entry, const char *name)
    {
        return table.dataClassMap.value(entry)->commandMap.value(name);
    }
    QVariant item(const QString &name) { return table.getDataClassVar(name); }

    // Stores values that the scripted agent does not send, such as 1234 or 2026-01-01. After a run
    // they tell three cases apart: still there means kept, 0 or empty means cleared, something
    // else means answered.
    void fillUpsValues()
    {
        for (const QString &name : UPS_TEXT_ITEMS)
            table.setDataClassVar(name, "2026-01-01");
        for (const QString &name : UPS_STATUS_ITEMS)
            table.setDataClassVar(name, 1234);
        table.setDataClassVar("ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE", 900);
        table.setDataClassVar("ITEM_UPS_GRAPH_BATTERY_TEM_H", 45);
        table.setDataClassVar("ITEM_LOCAL_SELECT_UPS_NUM", "U1");
    }

    // The order of the members matters. The agent is made first and listens before the adapter
    // connects; on the way out the controller goes first and the agent last, so nothing is used
    // after its end.
    ScriptedAgent agent;
    DataClassController table;
    ExternalCommClientAdpter adapter;
    RecordingViewFactory *views;
    AppActionFactory *registry;
    std::unique_ptr<AppController> controller;
    // Stays at 0 unless a test moves it, which keeps the periodic UPS count out of the other
    // request lists.
    qint64 now = 0;
};

void answerUpsList(ScriptedAgent &agent, int count)
{
    // The count is copied into both answers, so a later call with another number replaces them
    // together and the count and the list stay in step.
    agent.answers["GET_UPS_CONNECTED_COUNT"] = [count](CommandClass &command) {
        command.itemMap["ITEM_GET_UPS_CONNECTED_COUNT"] = count;
    };
    agent.answers["GET_UPS_LIST"] = [count](CommandClass &command) {
        QList<QVariant> list;
        for (int i = 0; i < count; ++i)
            list << upsRecord(QStringLiteral("UPS%1").arg(i), "USB", "VX-1500", 0, 5);
        command.listMap["ITEM_UPS_LIST"] = list;
        // No UPS is a refused command, result -1 with an empty list, inside a good exchange. A
        // communication error is something else and is scripted through commuErrors.
        command.result = count > 0 ? 0 : -1;
    };
}

void answerTopPage(ScriptedAgent &agent)
{
    agent.answers["GET_BATTERY_INFO"] = [](CommandClass &command) {
        command.itemMap["ITEM_BATTERY_DATE"] = "2025-04-01";
        command.itemMap["ITEM_BATTERY_EXCHANGE"] = "2029-04-01";
    };
    agent.answers["GET_UPS_STATUS"] = [](CommandClass &command) {
        // One value for each name in UPS_STATUS_ITEMS, by position: 1005 becomes
        // ITEM_UPS_INPUT_VOLTAGE and 100 ITEM_UPS_BATTERY_CAPACITY. A name added there needs a
        // value here, or the loop reads past the array.
        const int values[] = {1005, 1000, 600, 600, 37, 100};
        for (int i = 0; i < UPS_STATUS_ITEMS.size(); ++i)
            command.itemMap[UPS_STATUS_ITEMS.at(i)] = values[i];
    };
    agent.answers["GET_HEADLINE_EVENTLOG"] = [](CommandClass &command) {
        command.listMap["ITEM_EVENTLOG_LIST_TOP"] = {eventRecord("2026-12-17 08:00:01", 2001, ""),
                                                     eventRecord("2026-12-17 07:59:00", 1003, "")};
    };
    // The 10 arrives in the same item that a display sets to 1, so the item's value tells which of
    // the two was last.
    agent.answers["GET_UPDATEDATA_INTERVAL"] = [](CommandClass &command) {
        command.itemMap["ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"] = 10;
    };
}

} // namespace

// The model tests work on a table alone. The action tests build a Console inside the test
// function, so the agent, the table and the remembered UPS count start afresh for each of them.
class tst_TopPageActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void modelRebuildsFromTheStoredList();
    void modelSelection_data();
    void modelSelection();
    void modelLookups();

    void upsCheck_data();
    void upsCheck();

    void display_data();
    void display();

    void refreshWithUps();
    void refreshWithoutUps();
    void refreshStopsAtAFailedListExchange_data();
    void refreshStopsAtAFailedListExchange();
    void refusedUpsCommandClearsItsValuesAndGoesOn();
    void refreshRunsTheUpsCountCheckWhenDue();

private:
    QTemporaryDir root{QStringLiteral("/tmp/vt-XXXXXX")};
};

void tst_TopPageActions::initTestCase()
{
    // This runs once before the tests, so their tables and consoles are made after VYX_ROOT points
    // to the temporary directory.
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_TopPageActions::modelRebuildsFromTheStoredList()
{
    DataClassController table;
    table.init();
    TopPageInfoUpsListModel model(&table);
    // Both row signals carry the parent, the first row and the last row; the checks below read the
    // rows at positions 1 and 2.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // An empty model announces no removal.
    table.setDataClassVarList("ITEM_UPS_LIST", {upsRecord("A", "USB", "VX-1", 0, 5),
                                                upsRecord("B", "/dev/ttyS0", "VX-2", 7, 6),
                                                upsRecord("C", "USB", "VX-3", 1, 0)});
    model.updateData();
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // First and last row are equal to i: the rows are announced one at a time and not as a
        // block from 0 to 2.
        QCOMPARE(inserted.at(i).at(1).toInt(), i);
        QCOMPARE(inserted.at(i).at(2).toInt(), i);
    }
    QCOMPARE(changed.size(), 1);
    // Position 1 of dataChanged is the bottom right index. Row 2 is the last of three rows, so the
    // single signal reaches to the end of the list.
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.get(1).toMap().value("comport").toString(), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(model.get(1).toMap().value("upsState").toInt(), 7);

    // A rebuild removes exactly the rows there were, then inserts the new.
    removed.clear();
    inserted.clear();
    table.setDataClassVarList("ITEM_UPS_LIST", {upsRecord("D", "USB", "VX-4", 2, 1)});
    model.updateData();
    // The three old rows go in one removal from 0 to 2, although they were inserted one by one.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 2);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.get(0).toMap().value("id").toString(), QStringLiteral("D"));

    // No UPS: no rows, and nothing left of the old ones.
    table.setDataClassVarList("ITEM_UPS_LIST", {});
    model.updateData();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getSelectRow(), -1);
}

void tst_TopPageActions::modelSelection_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("selectedUps");
    // The column stored is the row passed to setSelectRow and answer the row read back. A row
    // beyond the list reads back as 0, a negative one stays -1, and in both cases the UPS id in
    // the table is emptied, even though row 0 exists.
    QTest::newRow("in the list") << 3 << 2 << 2 << "U2";
    QTest::newRow("beyond the list") << 3 << 5 << 0 << "";
    QTest::newRow("negative") << 3 << -1 << -1 << "";
    QTest::newRow("no rows") << 0 << 0 << -1 << "";
}

void tst_TopPageActions::modelSelection()
{
    QFETCH(int, rows);
    QFETCH(int, stored);
    QFETCH(int, answer);
    QFETCH(QString, selectedUps);
    DataClassController table;
    table.init();
    QList<QVariant> list;
    for (int i = 0; i < rows; ++i)
        list << upsRecord(QStringLiteral("U%1").arg(i), "USB", "VX", 0, 0);
    table.setDataClassVarList("ITEM_UPS_LIST", list);
    // With "old" in place, an empty id after an invalid pick shows that it was overwritten and not
    // merely unset.
    table.setDataClassVar("ITEM_LOCAL_SELECT_UPS_NUM", "old");
    TopPageInfoUpsListModel model(&table);
    model.updateData();

    // The pick writes the UPS id to the table at once: row 2 of U0, U1, U2 stores "U2".
    model.setSelectRow(stored);
    // The other screens' actions read the picked UPS from the table.
    QCOMPARE(table.getDataClassVar("ITEM_LOCAL_SELECT_UPS_NUM").toString(), selectedUps);
    QCOMPARE(model.getSelectRow(), answer);
    // An answer of 0 for a row beyond the list is now the stored row too.
    QCOMPARE(model.getSelectRow(), answer);

    // Each instance keeps its own pick across rebuilds.
    TopPageInfoUpsListModel other(&table);
    other.updateData();
    model.updateData();
    QCOMPARE(model.getSelectRow(), answer);
    // A new model starts on row 0 when there are rows and on -1 when there are none, whatever the
    // first model picked: in the first data row one answers 2 and the other 0.
    QCOMPARE(other.getSelectRow(), rows ? 0 : -1);
}

void tst_TopPageActions::modelLookups()
{
    DataClassController table;
    table.init();
    table.setDataClassVarList("ITEM_UPS_LIST", {upsRecord("A", "USB", "VX-1", 0, 5),
                                                upsRecord("B", "USB", "VX-2", 8, 6),
                                                upsRecord("C", "USB", "VX-3", 1, 0)});
    TopPageInfoUpsListModel model(&table);
    QCOMPARE(model.rowCount(), 0); // rows come only from updateData
    model.updateData();
    QVERIFY(!model.get(3).isValid());
    QVERIFY(!model.get(-1).isValid());
    const QVariantMap first = model.get(0).toMap();
    // The keys of a QVariantMap come sorted by name, so this is not the order of the roles.
    QCOMPARE(first.keys(), (QStringList{"batteryState", "comport", "id", "model", "upsState"}));
    QCOMPARE(first.value("batteryState").toInt(), 5);
    // The roles run from 257 to 261, starting one above Qt::UserRole. Role 260 is upsState, 8 for
    // the second UPS, and the numbers just outside, 256 and 262, give an invalid value.
    QCOMPARE(model.data(model.index(1, 0), 260).toInt(), 8);
    QVERIFY(!model.data(model.index(1, 0), 256).isValid());
    QVERIFY(!model.data(model.index(1, 0), 262).isValid());
    QCOMPARE(model.roleNames().value(257), QByteArray("id"));
    QCOMPARE(model.roleNames().value(261), QByteArray("batteryState"));

    // A missing list reads as no UPS.
    TopPageInfoUpsListModel detached(nullptr);
    // A model without a table has to get through updateData() and end with no rows.
    detached.updateData();
    QCOMPARE(detached.rowCount(), 0);
}

void tst_TopPageActions::upsCheck_data()
{
    QTest::addColumn<QList<int>>("counts");     // the agent's count at each run
    QTest::addColumn<QList<int>>("listErrors"); // communication error of each list reply
    QTest::addColumn<QList<bool>>("answers");   // payload after each run
    QTest::addColumn<QStringList>("lastRun");   // requests of the last run
    const QStringList countOnly{"DATA_ID_GET_UPS_CONNECTED_COUNT"};
    const QStringList withList{"DATA_ID_GET_UPS_CONNECTED_COUNT", "DATA_ID_UPS_LIST"};
    // A count of 0 still differs from having no count yet, so the first check reads the list and
    // answers true.
    QTest::newRow("first check") << QList<int>{0} << QList<int>{0} << QList<bool>{true} << withList;
    // The second count equals the remembered one, so the list is not asked for and the payload
    // stays false.
    QTest::newRow("unchanged") << QList<int>{1, 1} << QList<int>{0, 0} << QList<bool>{true, false}
                               << countOnly;
    QTest::newRow("changed") << QList<int>{1, 2} << QList<int>{0, 0} << QList<bool>{true, true}
                             << withList;
    // A list that did not arrive is asked for again at the next check.
    QTest::newRow("failed list") << QList<int>{1, 1} << QList<int>{-3, 0}
                                 << QList<bool>{false, true} << withList;
}

void tst_TopPageActions::upsCheck()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, listErrors);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, lastRun);
    // One console serves the whole row, because the action remembers the count from run to run. In
    // "failed list" the count is 1 both times, but the first list fails with -3, so the second run
    // asks again and answers true.
    Console console;
    for (int run = 0; run < counts.size(); ++run) {
        answerUpsList(console.agent, counts.at(run));
        console.agent.commuErrors["DATA_ID_UPS_LIST"] = listErrors.at(run);
        // Clearing before each run leaves just the requests of the last one for the comparison
        // after the loop.
        console.agent.clear();
        // The payload goes in as false and the action turns it to true when a new list has
        // arrived.
        QVariant answer(false);
        QVERIFY(console.run("ACT_UPS_LIST_GET", &answer));
        QCOMPARE(answer.toBool(), answers.at(run));
    }
    QCOMPARE(console.agent.entries(), lastRun);
    QCOMPARE(console.table.getDataClassVarList("ITEM_UPS_LIST").size(), counts.last());

    // At start-up the count is read, the list never.
    console.agent.clear();
    // The count is raised by one so that an ordinary check would fetch the list; the start-up
    // event must still leave it alone.
    answerUpsList(console.agent, counts.last() + 1);
    QVariant answer(false);
    QVERIFY(console.run("ACT_UPS_LIST_GET", &answer, EVT_ID_INIT));
    QCOMPARE(answer.toBool(), false);
    QCOMPARE(console.agent.entries(), QStringList{"DATA_ID_GET_UPS_CONNECTED_COUNT"});
}

void tst_TopPageActions::display_data()
{
    QTest::addColumn<int>("upsCount");
    QTest::addColumn<int>("commuError");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("view");
    QTest::newRow("with UPS") << 1 << 0 << false << QStringList{"CMD_ID_CHANGE SCREEN_ID_TOP"};
    // An agent without a UPS refuses the list command, but the exchange itself worked, so the page
    // is shown all the same.
    QTest::newRow("agent without UPS")
        << 0 << 0 << false << QStringList{"CMD_ID_CHANGE SCREEN_ID_TOP"};
    QTest::newRow("logged off") << 1 << -2 << false
                                << QStringList{"CMD_ID_CHANGE SCREEN_ID_AGENT_LIST",
                                               "CMD_ID_ERRORPOPUP 21"};
    QTest::newRow("adapter busy") << 1 << 0 << true << QStringList{};
}

void tst_TopPageActions::display()
{
    QFETCH(int, upsCount);
    QFETCH(int, commuError);
    QFETCH(bool, busy);
    QFETCH(QStringList, view);
    Console console;
    answerUpsList(console.agent, upsCount);
    console.agent.commuErrors["DATA_ID_UPS_LIST"] = commuError;
    // 30 is neither the 1 of a shown page nor a value the agent sends here, so it shows whether
    // the action touched the interval.
    console.table.setDataClassVar("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", 30);

    bool result = false;
    if (busy) {
        // A top-page request made while another one waits for its reply.
        bool inner = true;
        // The adapter is kept waiting by a call of its own. The timer fires while dataToUIServer
        // waits for the queued reply and runs the action inside that wait. inner starts as true,
        // so the false checked below also shows that the action did run.
        console.agent.fake.setResponder(nullptr);
        console.agent.fake.queue(FakeAgent::split(FakeAgent::frame(0, {}), 0, 1500));
        QTimer::singleShot(0, [&] { inner = console.run("ACT_TOPPAGEINFO_DSP"); });
        QList<QVariant> reply;
        console.adapter.dataToUIServer(0, {}, reply);
        result = inner;
    } else {
        result = console.run("ACT_TOPPAGEINFO_DSP");
    }
    // An empty message list, as in the busy case, gives an empty first text and counts as not
    // shown.
    const bool shown = view.value(0) == "CMD_ID_CHANGE SCREEN_ID_TOP";
    // The view answers false to a screen change, so the result is the view's.
    QCOMPARE(result, false);
    QCOMPARE(console.views->commands, view);
    QCOMPARE(console.table.getDataClassVarList("ITEM_UPS_LIST").size(), shown ? upsCount : 0);
    // The first refresh of a shown page comes after one second.
    QCOMPARE(console.item("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET").toInt(), shown ? 1 : 30);
    // The busy case is left out because its responder was removed, and with it the log of
    // requests.
    if (!busy)
        QCOMPARE(console.agent.entries(), QStringList{"DATA_ID_UPS_LIST"});
}

void tst_TopPageActions::refreshWithUps()
{
    Console console;
    answerUpsList(console.agent, 2);
    answerTopPage(console.agent);
    // The agent offers UPS0 and UPS1. Picking the second shows that the requests follow the pick
    // and do not take the first in the list.
    console.table.setDataClassVar("ITEM_UPS_TOP_SELECT_LOCALDATA", "UPS1");

    console.run("ACT_TOPPAGEINFO_UPDATE_DSP");
    QCOMPARE(console.agent.entries(),
             (QStringList{"DATA_ID_UPS_LIST", "DATA_ID_TOP_UPS_INFO",
                          "DATA_ID_TOP_UPS_GRAPH_BORDER", "DATA_ID_GET_COM_INFO"}));

    // The four commands of the UPS information travel in one request, each
    // to its component, with the picked UPS or the number of events.
    const auto info = console.agent.request(1);
    // The map sorts its keys by name, so this compares which commands were sent and not their
    // order.
    QCOMPARE(info.keys(), (QStringList{"GET_BATTERY_INFO", "GET_HEADLINE_EVENTLOG",
                                       "GET_NEXT_SHUTDOWN_INFO", "GET_UPS_STATUS"}));
    // Three commands carry the picked UPS. The event log takes the number 2 instead, the number of
    // events wanted.
    const QMap<QString, QPair<QString, QVariant>> expected{
        {"GET_BATTERY_INFO", {"UPSController", "UPS1"}},
        {"GET_NEXT_SHUTDOWN_INFO", {"SchedulerComponent", "UPS1"}},
        {"GET_UPS_STATUS", {"UPSController", "UPS1"}},
        {"GET_HEADLINE_EVENTLOG", {"EventLogComponent", 2}}};
    for (auto row = expected.constBegin(); row != expected.constEnd(); ++row) {
        const SentCommand sent = info.value(row.key());
        QCOMPARE(sent.destination, row.value().first);
        QCOMPARE(sent.argument, row.value().second);
        QCOMPARE(sent.sendFlags, 1);
    }
    const SentCommand border = console.agent.request(2).value("GET_UPS_STATUS_GRAPH_BORDER");
    QCOMPARE(border.destination, QStringLiteral("UPSController"));
    QCOMPARE(border.argument, QVariant("UPS1"));
    // Requests are counted from 0, so this is the fourth, DATA_ID_GET_COM_INFO. Its three commands
    // need no UPS and carry 0 as argument.
    const auto comInfo = console.agent.request(3);
    QCOMPARE(comInfo.size(), 3);
    for (const SentCommand &sent : comInfo) {
        QCOMPARE(sent.argument, QVariant(0));
        QCOMPARE(sent.destination, QStringLiteral("UIServerController"));
    }

    QCOMPARE(console.views->commands,
             (QStringList{"CMD_ID_CHANGE SCREEN_ID_TOP", "CMD_ID_REFLECT SCREEN_ID_TOP"}));
    QCOMPARE(console.item("ITEM_UPS_INPUT_VOLTAGE").toInt(), 1005);
    QCOMPARE(console.item("ITEM_BATTERY_DATE").toString(), QStringLiteral("2025-04-01"));
    QCOMPARE(console.table.getDataClassVarList("ITEM_EVENTLOG_LIST_TOP").size(), 2);
    // The display step sets the interval to 1; the agent's 10 from the last request has to replace
    // it.
    QCOMPARE(console.item("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET").toInt(), 10);
}

void tst_TopPageActions::refreshWithoutUps()
{
    Console console;
    answerUpsList(console.agent, 0);
    answerTopPage(console.agent);
    // The page starts with readings of a UPS, so the empty and zero values below must come from
    // the refresh.
    console.fillUpsValues();

    console.run("ACT_TOPPAGEINFO_UPDATE_DSP");
    // The request for the graph borders is left out, because without a UPS there is none to ask
    // about.
    QCOMPARE(console.agent.entries(),
             (QStringList{"DATA_ID_UPS_LIST", "DATA_ID_TOP_UPS_INFO", "DATA_ID_GET_COM_INFO"}));
    // Only the events are asked for.
    const auto events = console.agent.request(1);
    QCOMPARE(events.keys(), QStringList{"GET_HEADLINE_EVENTLOG"});
    QCOMPARE(events.first().destination, QStringLiteral("EventLogComponent"));
    QCOMPARE(events.first().argument, QVariant(2));

    for (const QString &name : UPS_TEXT_ITEMS)
        QCOMPARE(console.item(name), QVariant(QString()));
    for (const QString &name : UPS_STATUS_ITEMS)
        QCOMPARE(console.item(name), QVariant(0));
    // The borders are read from the command itself, so all 22 values are covered. fillUpsValues()
    // sets two of them, 900 and 45, and these must be back at 0 too.
    const CommandClass *borders =
        console.command("DATA_ID_TOP_UPS_GRAPH_BORDER", "GET_UPS_STATUS_GRAPH_BORDER");
    QCOMPARE(borders->itemMap.size(), 22);
    for (const QVariant &value : borders->itemMap)
        QCOMPARE(value, QVariant(0));
    QCOMPARE(console.item("ITEM_LOCAL_SELECT_UPS_NUM"), QVariant(QString()));
    // The events still arrive, and the page goes on refreshing.
    QCOMPARE(console.table.getDataClassVarList("ITEM_EVENTLOG_LIST_TOP").size(), 2);
    // The screen change is told twice here, against once in a refresh with a UPS, and the reload
    // message still comes last.
    QCOMPARE(console.views->commands,
             (QStringList{"CMD_ID_CHANGE SCREEN_ID_TOP", "CMD_ID_CHANGE SCREEN_ID_TOP",
                          "CMD_ID_REFLECT SCREEN_ID_TOP"}));
}

void tst_TopPageActions::refreshStopsAtAFailedListExchange_data()
{
    QTest::addColumn<int>("commuError");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QStringList>("view");
    const QString back = "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST";
    // The codes differ in more than the popup: -2 and -4 lead back to the agent list before their
    // message, -3 leaves the page where it is. A broken frame shows its popup first and then goes
    // back.
    QTest::newRow("logged off") << -2 << false << QStringList{back, "CMD_ID_ERRORPOPUP 21"};
    QTest::newRow("shutting down") << -4 << false << QStringList{back, "CMD_ID_ERRORPOPUP 31"};
    QTest::newRow("not parsed") << -3 << false << QStringList{"CMD_ID_ERRORPOPUP 23"};
    QTest::newRow("lost connection") << 0 << true << QStringList{"CMD_ID_ERRORPOPUP 22", back};
}

// Only an agent that answered "no UPS" takes the event-log path: after a
// lost connection or a communication error nothing more is sent, so the
// failure is reported once.
void tst_TopPageActions::refreshStopsAtAFailedListExchange()
{
    QFETCH(int, commuError);
    QFETCH(bool, unreadable);
    QFETCH(QStringList, view);
    Console console;
    answerUpsList(console.agent, 1);
    console.agent.commuErrors["DATA_ID_UPS_LIST"] = commuError;
    // The broken reply has no error code of its own; the console has to notice it while reading
    // the frame and treat it as a lost connection.
    if (unreadable)
        console.agent.unreadable << "DATA_ID_UPS_LIST";
    console.fillUpsValues();

    QVERIFY(!console.run("ACT_TOPPAGEINFO_UPDATE_DSP"));
    // A single request shows that neither the event log nor the other steps of the refresh were
    // tried after the failure.
    QCOMPARE(console.agent.entries(), QStringList{"DATA_ID_UPS_LIST"});
    QCOMPARE(console.views->commands, view);
    // The page keeps what it showed.
    QCOMPARE(console.item("ITEM_UPS_INPUT_VOLTAGE").toInt(), 1234);
}

void tst_TopPageActions::refusedUpsCommandClearsItsValuesAndGoesOn()
{
    Console console;
    answerUpsList(console.agent, 1);
    // This also sets an answer for GET_UPS_STATUS, so the refusal below has to come after it to
    // take effect.
    answerTopPage(console.agent);
    console.fillUpsValues();
    // An id the agent does not know, as before the first pick.
    console.agent.answers["GET_UPS_STATUS"] = [](CommandClass &command) { command.result = -1; };

    console.run("ACT_TOPPAGEINFO_UPDATE_DSP");
    QCOMPARE(console.agent.entries(),
             (QStringList{"DATA_ID_UPS_LIST", "DATA_ID_TOP_UPS_INFO",
                          "DATA_ID_TOP_UPS_GRAPH_BORDER", "DATA_ID_GET_COM_INFO"}));
    // These held 1234 before the run, so 0 means that the refused command's items were cleared.
    for (const QString &name : UPS_STATUS_ITEMS)
        QCOMPARE(console.item(name), QVariant(0));
    // What the agent did answer stays.
    QCOMPARE(console.item("ITEM_BATTERY_DATE").toString(), QStringLiteral("2025-04-01"));
    // The border command has no script, so it succeeds without a new value and the stored 900
    // remains. The refusal of one command must not clear the items of another.
    QCOMPARE(console.item("ITEM_UPS_GRAPH_INPUT_VOLTAGE_LE").toInt(), 900);
    // No stale readings that look live, and the refresh goes on.
    QCOMPARE(console.views->commands,
             (QStringList{"CMD_ID_CHANGE SCREEN_ID_TOP", "CMD_ID_REFLECT SCREEN_ID_TOP"}));
}

void tst_TopPageActions::refreshRunsTheUpsCountCheckWhenDue()
{
    Console console;
    answerUpsList(console.agent, 1);
    answerTopPage(console.agent);
    // The first refresh runs with the clock at 0 and its traffic is dropped, so the second one can
    // be looked at alone.
    console.run("ACT_TOPPAGEINFO_UPDATE_DSP");
    console.agent.clear();
    console.views->commands.clear();

    // Moving the clock from 0 to 5001 makes the count check due for the next refresh.
    console.now = 5001;
    console.run("ACT_TOPPAGEINFO_UPDATE_DSP");
    // One count request ahead of the first request, and the view hears that
    // the count differs from the none this action knew.
    const QStringList entries = console.agent.entries();
    QCOMPARE(entries.count("DATA_ID_GET_UPS_CONNECTED_COUNT"), 1);
    QCOMPARE(entries.first(), QStringLiteral("DATA_ID_GET_UPS_CONNECTED_COUNT"));
    // Five is the count request plus the four requests that refreshWithUps() expects of a plain
    // refresh.
    QCOMPARE(entries.size(), 5);
    // The text ends in a blank because describe() adds one even when the command has no detail.
    QCOMPARE(console.views->commands.first(), QStringLiteral("CMD_ID_UPS_UPDATE "));
}

// The tests need an event loop for the socket and the timer but no window, so a core application
// is enough. The moc output follows because the class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_TopPageActions)
#include "tst_toppageactions.moc"
