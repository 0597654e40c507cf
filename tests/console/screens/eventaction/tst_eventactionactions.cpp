// The event catalogue and its selection texts, the event-action list model
// and the event-action actions against a fake agent that answers through the
// agent's own reply converters.
#include "CommandClass.h"
#include "CommonTranslations.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "eventaction/EventActionModel.h"
#include "eventaction/EventInfoModel.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace consolerig;

namespace {

// Runs the event-action screen's actions through the controller and checks three outcomes: the
// requests the fake agent received, the commands the screen was told, and the values left in the
// data table. The catalogue, selection and expansion tests work on EventInfoModel alone and send
// nothing. Each test gets its own bench from init, and the agent answers from a fixed script
// table. The take calls hand over what was gathered since the last take, so a test drains them
// before the step it wants to judge.
const QString SCREEN = QStringLiteral("SCREEN_ID_ACTION_SETTING");

// Scripts 3 "A" and 1 "B"; script 1 reacts to a power failure and a low
// battery, script 7 does not exist.
QString agentAnswer(const QString &inner)
{
    // The ids are out of numeric order on purpose of the list test: row 1 holds id 3 and row 2
    // holds id 1, so a row number cannot be mistaken for a script id.
    if (inner == "GET_EVENT_ACTION_LIST")
        return "RES_GET_EVENT_ACTION_LIST{0}{3,\"A\"}{1,\"B\"}";
    if (inner == "GET_EVENT_ACTION(1)")
        return "RES_GET_EVENT_ACTION{0}{\"2001,3001\"}";
    // Success with an empty event list, which must stay distinguishable from the -1 given for an
    // unknown script.
    if (inner == "GET_EVENT_ACTION(3)")
        return "RES_GET_EVENT_ACTION{0}{\"\"}";
    // Has to follow the exact matches for 1 and 3; placed earlier it would answer -1 for them as
    // well.
    if (inner.startsWith("GET_EVENT_ACTION("))
        return "RES_GET_EVENT_ACTION{-1}";
    // Scripts 7 and 8 give two different refusals, -1 and -7, which the apply tests expect as
    // popups 999 and 16. Both must precede the general SET_EVENT_ACTION case, which accepts
    // whatever is left.
    if (inner.startsWith("SET_EVENT_ACTION(7,"))
        return "RES_SET_EVENT_ACTION{-1}";
    if (inner.startsWith("SET_EVENT_ACTION(8,"))
        return "RES_SET_EVENT_ACTION{-7}";
    if (inner.startsWith("SET_EVENT_ACTION("))
        return "RES_SET_EVENT_ACTION{0}";
    // A request with no scripted answer gets a null string.
    return QString();
}

} // namespace

// Qt Test calls the private slots: initTestCase once, then init and cleanup around each test and
// each of its data rows. A slot ending in _data supplies the rows for the slot of the same name.
// The private base ActionBench brings the agent, table, logon and controller members used
// throughout.
class tst_EventActionActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogueBranches();
    void selectionText_data();
    void selectionText();
    void branchRules();
    void expandStatePerScript();
    void listModelFromReply();
    void modifyStoresTheScriptsEvents();
    void failedModifyLoadsNothing_data();
    void failedModifyLoadsNothing();
    void applyStoresAndShowsSubmitted();
    void refusedApplyIsNeverSubmitted_data();
    void refusedApplyIsNeverSubmitted();
    void actionsWithoutRequests();

private:
    // Returns what the controller reports for the action, so a test can assert refusal as well as
    // success. The event id defaults to the run event; another id is passed to check that actions
    // ignore foreign events.
    bool run(const char *action, const QString &data = QString(),
             const char *eventId = EVT_ID_RUN.data());
    QVariant item(const char *name) const { return table->getDataClassVar(QLatin1String(name)); }
    // Finds an event row by its id, and yields an invalid index when the id is not in the
    // catalogue.
    QModelIndex event(EventInfoModel &model, const QString &id) const;

    // The directory is deleted with the test object, so it lasts for the whole run rather than for
    // one test.
    QTemporaryDir root{QStringLiteral("/tmp/ve-XXXXXX")};
    // A member because the application does not take ownership of an installed translator; a local
    // one would be gone, and its texts with it, once initTestCase returned.
    QTranslator events;
};

void tst_EventActionActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Set before init opens the first bench, so that everything the bench starts sees the
    // temporary root.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
    initCommonTranslations();
    // catalogueBranches compares event names with these texts, so a missing resource stops the run
    // here instead of surfacing as wrong names later.
    QVERIFY(events.load(QStringLiteral("logResource_en"), QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&events);
}

void tst_EventActionActions::init()
{
    QVERIFY(openBench());
    // Installed anew for each test, since a test may switch its agent to empty replies or an
    // error.
    agent->setAnswer(agentAnswer);
}

void tst_EventActionActions::cleanup()
{
    closeBench();
}

bool tst_EventActionActions::run(const char *action, const QString &data, const char *eventId)
{
    EventData payloadData;
    payloadData.target = SCREEN;
    payloadData.value = data;
    // The payload is a local handed over by address, so it is valid only until the send call
    // returns.
    AbstractAppData payload(ConvertUtils().convToVariant(payloadData));
    return AppEventTransmit::sendEventToController(QLatin1String(action), QLatin1String(eventId),
                                                   &payload, QLatin1String("tst"),
                                                   controller.get());
}

QModelIndex tst_EventActionActions::event(EventInfoModel &model, const QString &id) const
{
    // The first digit of an id selects the branch: "3022" gives 3 - 1 = 2, the error branch. The
    // search starts at that branch's first child and covers its siblings only, because match does
    // not descend without the recursive flag.
    const QModelIndexList found =
        model.match(model.index(0, 0, model.index(id.left(1).toInt() - 1, 0)),
                    EventInfoModel::EventIdRole, id, 1, Qt::MatchExactly);
    // value(0) turns an empty result into an invalid index instead of an out-of-range access.
    return found.value(0);
}

void tst_EventActionActions::catalogueBranches()
{
    EventInfoModel model;
    QCOMPARE(model.rowCount(), 3);
    const QStringList branches{"情報", "警告", "エラー"};
    // Ids have gaps, so the sizes cannot be derived from the first and last id: 1001 to 1128 spans
    // 128 numbers but holds 65 events, and 3001 to 3026 spans 26 but holds 25. Only the warnings
    // are contiguous.
    const int sizes[] = {65, 11, 25};
    const char *firstLast[][2] = {{"1001", "1128"}, {"2001", "2011"}, {"3001", "3026"}};
    for (int b = 0; b < 3; ++b) {
        const QModelIndex branch = model.index(b, 0);
        QCOMPARE(branch.data().toString(), branches[b]);
        // A branch carries no event id, which is what sets it apart from an event row.
        QVERIFY(!branch.data(EventInfoModel::EventIdRole).isValid());
        QCOMPARE(model.rowCount(branch), sizes[b]);
        QCOMPARE(model.index(0, 0, branch).data(EventInfoModel::EventIdRole).toString(),
                 QString(firstLast[b][0]));
        QCOMPARE(model.index(sizes[b] - 1, 0, branch).data(EventInfoModel::EventIdRole).toString(),
                 QString(firstLast[b][1]));
        // Ascending within the branch.
        for (int row = 1; row < sizes[b]; ++row)
            QVERIFY(model.index(row - 1, 0, branch).data(EventInfoModel::EventIdRole).toInt() <
                    model.index(row, 0, branch).data(EventInfoModel::EventIdRole).toInt());
    }
    // Without arguments the count is 65, the size of the first branch, and not the 3 top-level
    // rows.
    QCOMPARE(model.getRowCount(), 65);
    // Row 3 is one past the last branch and must give an invalid index.
    QVERIFY(!model.getModel(3, 0).isValid());
    // Views bind to these names, so both number and name are pinned. 0 is Qt's display role; 257
    // and 258 are the first two after Qt::UserRole, which is 256.
    QCOMPARE(model.roleNames().value(0), QByteArray("eventName"));
    QCOMPARE(model.roleNames().value(257), QByteArray("description"));
    QCOMPARE(model.roleNames().value(258), QByteArray("eventID"));
    // The names are the event log's texts; the two shutdown starts differ.
    QCOMPARE(event(model, "2001").data().toString(), QStringLiteral("Power Failure"));
    QCOMPARE(event(model, "3002").data().toString(),
             QStringLiteral("Shutdown start by Power Failure"));
    QVERIFY(event(model, "3006").data() != event(model, "3002").data());
    QCOMPARE(event(model, "2001").data(EventInfoModel::DescriptionRole).toString(),
             QStringLiteral("入力電源に異常が発生しました。バックアップ運転を開始します。"));
}

void tst_EventActionActions::selectionText_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("branches");
    // All eleven ids of the warning branch; leaving out a single one decides between the two rows
    // about ticking the branch.
    const QString warnings = "2001,2002,2003,2004,2005,2006,2007,2008,2009,2010,2011";
    // The text read back follows the catalogue, not the order of loading.
    QTest::newRow("catalogue order") << "2001,1001"
                                     << "1001,2001" << QStringList{};
    QTest::newRow("empty part dropped") << "1001,,1002"
                                        << "1001,1002" << QStringList{};
    // Parts are not trimmed, so " 1002" matches no event and drops out.
    QTest::newRow("blank is no id") << "1001, 1002"
                                    << "1001" << QStringList{};
    QTest::newRow("unknown and repeated ids") << "9999,3001,3001"
                                              << "3001" << QStringList{};
    QTest::newRow("every warning ticks its branch") << warnings << warnings << QStringList{"警告"};
    // remove edits in place, hence the copies; warnings itself has to keep all eleven ids.
    QTest::newRow("ten warnings do not")
        << QString(warnings).remove(",2011") << QString(warnings).remove(",2011") << QStringList{};
    QTest::newRow("empty clears") << ""
                                  << "" << QStringList{};
}

void tst_EventActionActions::selectionText()
{
    QFETCH(QString, loaded);
    QFETCH(QString, read);
    QFETCH(QStringList, branches);
    EventInfoModel model;
    QItemSelectionModel selection(&model);
    // A stale selection, branches included, must not survive a load.
    for (int b = 0; b < 3; ++b)
        selection.select(model.index(b, 0), QItemSelectionModel::Select);
    // 1005 occurs in none of the rows, so it would show up in the text read back if the load only
    // added to the selection.
    selection.select(event(model, "1005"), QItemSelectionModel::Select);
    // Loading and reading back are checked as a pair: the string goes into the selection and must
    // come out in its normal form.
    model.convertStringToSelectState(&selection, loaded);
    QCOMPARE(model.convertSelectStateToString(&selection).toString(), read);
    QStringList ticked;
    for (int b = 0; b < 3; ++b) {
        if (selection.isSelected(model.index(b, 0)))
            ticked << model.index(b, 0).data().toString();
    }
    // Branch ticks need their own check because a branch has no id and so leaves no trace in the
    // string.
    QCOMPARE(ticked, branches);
    // Without a selection model the result is an empty text, not a crash.
    QCOMPARE(model.convertSelectStateToString(nullptr).toString(), QString());
}

void tst_EventActionActions::branchRules()
{
    EventInfoModel model;
    QItemSelectionModel selection(&model);
    const QModelIndex errors = model.index(2, 0);
    selection.select(errors, QItemSelectionModel::Select);
    // The call reads the current state of the index it is given and carries it on. The branch is
    // selected here, so its 25 events become selected too.
    model.selectChildrenItem(errors, &selection);
    QCOMPARE(model.convertSelectStateToString(&selection).toString().split(',').size(), 25);
    const QModelIndex battery = event(model, "3022");
    selection.select(battery, QItemSelectionModel::Deselect);
    // Given an event instead of a branch, the call works upwards: one unticked event takes the
    // tick off its branch, and the other 24 stay selected.
    model.selectChildrenItem(battery, &selection);
    QVERIFY(!selection.isSelected(errors));
    QCOMPARE(model.convertSelectStateToString(&selection).toString().split(',').size(), 24);
    // Ticking it again completes the branch but does not tick it.
    selection.select(battery, QItemSelectionModel::Select);
    // Differs from loading a text, where a complete list of warnings does tick the branch.
    model.selectChildrenItem(battery, &selection);
    QVERIFY(!selection.isSelected(errors));
    // Unticking the branch unticks all its events.
    model.selectChildrenItem(errors, &selection);
    QCOMPARE(model.convertSelectStateToString(&selection).toString(), QString());
}

void tst_EventActionActions::expandStatePerScript()
{
    EventInfoModel model;
    // Script 7 has not been touched yet, so it counts as opened for the first time.
    QVERIFY(model.getIsFirstOpen(7));
    QCOMPARE(model.getFlickableItemContentY(7), 0);
    // Asked again because neither this query nor reading the scroll position may use up the first
    // opening.
    QVERIFY(model.getIsFirstOpen(7));
    // Asking for the expand state does end the first opening, so getIsFirstOpen has to be asked
    // before it.
    QVERIFY(!model.isExpanded(7, model.getModel(0, 0)));
    QVERIFY(!model.getIsFirstOpen(7));
    model.setExpanded(5, model.getModel(1, 0), true);
    QVERIFY(model.isExpanded(5, model.getModel(1, 0)));
    // The state is kept per script: expanding the branch for 5 leaves 7 collapsed. The height
    // below follows the same rule and is 0 until set.
    QVERIFY(!model.isExpanded(7, model.getModel(1, 0)));
    model.setFlickableItemHeight(5, 270);
    QCOMPARE(model.getFlickableItemHeight(5), 270);
    QCOMPARE(model.getFlickableItemHeight(7), 0);
}

void tst_EventActionActions::listModelFromReply()
{
    EventActionModel model(table.get());
    QCOMPARE(model.getMaxRow(), 0);
    QVERIFY(!model.get(0).isValid());
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Nothing has been stored in the table yet; updating an empty model must not announce a
    // removal.
    model.updateData();
    QCOMPARE(removed.count(), 0);

    QVERIFY(run("ACT_ACTION_SETTING_DSP"));
    QCOMPARE(agent->takeSent(), QStringList{"GET_EVENT_ACTION_LIST"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // The second pass loads the same reply again, and the count must stay at 2 because rows are
    // replaced, not appended.
    for (int pass = 0; pass < 2; ++pass) {
        model.updateData();
        QCOMPARE(model.getMaxRow(), 2);
        // "no" is the position counted from 1, while "id" is the script id from the reply, kept in
        // the agent's order.
        QCOMPARE(model.get(0).toMap(), (QVariantMap{{"no", "1"}, {"id", 3}, {"scriptName", "A"}}));
        QCOMPARE(model.get(1).toMap(), (QVariantMap{{"no", "2"}, {"id", 1}, {"scriptName", "B"}}));
        QCOMPARE(model.data(model.index(1, 0), EventActionModel::ScriptNameRole).toString(),
                 QStringLiteral("B"));
        QVERIFY(!model.get(2).isValid());
    }
    // The first pass had no rows to remove; the second removes both with a single signal.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.roleNames().value(257), QByteArray("no"));
    QCOMPARE(model.roleNames().value(259), QByteArray("scriptName"));
}

void tst_EventActionActions::modifyStoresTheScriptsEvents()
{
    QVERIFY(run("ACT_EVENT_ACTION_MODIFY", "1"));
    QCOMPARE(agent->takeSent(), QStringList{"GET_EVENT_ACTION(1)"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    QCOMPARE(item("ITEM_EVENT_ACTION_EVENT_ID").toString(), QStringLiteral("2001,3001"));
    // A script without events is a list too.
    QVERIFY(run("ACT_EVENT_ACTION_MODIFY", "3"));
    // The action still succeeds, and the empty text replaces the "2001,3001" left by the call for
    // script 1.
    QCOMPARE(item("ITEM_EVENT_ACTION_EVENT_ID").toString(), QString());
}

void tst_EventActionActions::failedModifyLoadsNothing_data()
{
    // failure names the fault to set up: "empty" for blank replies, "transport" for a dropped
    // link, a number for a communication error, nothing for a healthy agent.
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("script the agent does not have")
        << "7"
        << "" << QStringList{"GET_EVENT_ACTION(7)"} << QStringList{"CMD_ID_ERRORPOPUP 999"};
    // Input that is no script number is refused before a request goes out, and the user is told
    // nothing.
    QTest::newRow("not a number") << "x"
                                  << "" << QStringList{} << QStringList{};
    QTest::newRow("empty") << ""
                           << "" << QStringList{} << QStringList{};
    // A blank reply fails the action silently: the request was sent, but no popup follows.
    QTest::newRow("busy") << "1"
                          << "empty" << QStringList{"GET_EVENT_ACTION(1)"} << QStringList{};
    QTest::newRow("communication error")
        << "1"
        << "-3" << QStringList{"GET_EVENT_ACTION(1)"} << QStringList{"CMD_ID_ERRORPOPUP 23"};
    // With the link down no request leaves; the user gets popup 22 and is taken back to the agent
    // list.
    QTest::newRow("link lost") << "1"
                               << "transport" << QStringList{}
                               << QStringList{"CMD_ID_ERRORPOPUP 22",
                                              "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
}

// The screen must never load the previous script's events for this one.
void tst_EventActionActions::failedModifyLoadsNothing()
{
    QFETCH(QString, data);
    QFETCH(QString, failure);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, told);
    // Loads script 1 first, so that there are events which the failing call could wrongly leave
    // behind.
    QVERIFY(run("ACT_EVENT_ACTION_MODIFY", "1"));
    QCOMPARE(item("ITEM_EVENT_ACTION_EVENT_ID").toString(), QStringLiteral("2001,3001"));
    agent->takeSent();
    takeTold();
    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else if (!failure.isEmpty() && failure != "not saved")
        agent->setCommuError(failure.toInt());
    QVERIFY(!run("ACT_EVENT_ACTION_MODIFY", data));
    QCOMPARE(agent->takeSent(), sent);
    QCOMPARE(takeTold(), told);
    // The item must be empty as soon as a request was attempted. The lost link is named separately
    // because its list of sent requests is empty as well.
    if (!sent.isEmpty() || failure == "transport")
        QCOMPARE(item("ITEM_EVENT_ACTION_EVENT_ID").toString(), QString());
}

void tst_EventActionActions::applyStoresAndShowsSubmitted()
{
    // The apply takes its input from these two items, not from the event's value.
    table->setDataClassVar("ITEM_EVENT_ACTION_SET_SCRIPT_ID", 1);
    table->setDataClassVar("ITEM_EVENT_ACTION_SET_EVENT_ID", "1001,2001");
    QVERIFY(run("ACT_EVENT_ACTION_APPLY"));
    // An accepted change is followed by a fresh read of the list, and only then come the screen
    // change and the confirming toast.
    QCOMPARE(agent->takeSent(),
             (QStringList{"SET_EVENT_ACTION(1,\"1001,2001\")", "GET_EVENT_ACTION_LIST"}));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_TOAST 0"}));
    // Nothing ticked is a choice too.
    table->setDataClassVar("ITEM_EVENT_ACTION_SET_EVENT_ID", "");
    // An empty selection is sent as an empty quoted text, which takes all events off the script.
    QVERIFY(run("ACT_EVENT_ACTION_APPLY"));
    QCOMPARE(agent->takeSent().value(0), QStringLiteral("SET_EVENT_ACTION(1,\"\")"));
}

void tst_EventActionActions::refusedApplyIsNeverSubmitted_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("told");
    // Where the agent itself refuses, the screen change still comes first and the popup follows
    // it; the other faults give no change to this screen.
    QTest::newRow("agent refuses")
        << "" << QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_ERRORPOPUP 999"};
    // "The settings could not be saved."
    QTest::newRow("not saved") << "not saved"
                               << QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_ERRORPOPUP 16"};
    QTest::newRow("busy") << "empty" << QStringList{};
    QTest::newRow("communication error") << "-3" << QStringList{"CMD_ID_ERRORPOPUP 23"};
    QTest::newRow("link lost") << "transport"
                               << QStringList{"CMD_ID_ERRORPOPUP 22",
                                              "CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"};
}

void tst_EventActionActions::refusedApplyIsNeverSubmitted()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, told);
    // The script id picks the scripted answer: 7 is refused with -1, 8 with -7. Script 1 would be
    // accepted, so in the remaining rows the failure comes from the fault set up below.
    table->setDataClassVar("ITEM_EVENT_ACTION_SET_SCRIPT_ID", failure.isEmpty()        ? 7
                                                              : failure == "not saved" ? 8
                                                                                       : 1);
    table->setDataClassVar("ITEM_EVENT_ACTION_SET_EVENT_ID", "2001");
    if (failure == "empty")
        agent->setEmptyReplies(true);
    else if (failure == "transport")
        logon->disconnectFromServer();
    else if (!failure.isEmpty() && failure != "not saved")
        agent->setCommuError(failure.toInt());
    QVERIFY(!run("ACT_EVENT_ACTION_APPLY"));
    const QStringList shown = takeTold();
    QCOMPARE(shown, told);
    // Holds apart from the table: even a row that listed the toast by mistake would fail here.
    QVERIFY(!shown.contains("CMD_ID_TOAST 0"));
}

void tst_EventActionActions::actionsWithoutRequests()
{
    // With the link down, an action that tried to reach the agent would produce popup 22, as in
    // the tables above.
    logon->disconnectFromServer();
    QVERIFY(run("ACT_EVENT_ACTION_CANCEL"));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_TOAST 1"});
    run("ACT_EVENT_ACTION_NEW");
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // Delete is refused and leaves no command behind, which the empty list at the end of this test
    // confirms.
    QVERIFY(!run("ACT_EVENT_ACTION_DELETE", "1"));
    // None of these actions may react to an event id other than the run event, even with a usable
    // value.
    for (const char *action :
         {"ACT_EVENT_ACTION_CANCEL", "ACT_EVENT_ACTION_NEW", "ACT_EVENT_ACTION_MODIFY",
          "ACT_EVENT_ACTION_APPLY", "ACT_ACTION_SETTING_DSP"})
        QVERIFY(!run(action, "1", "EVT_ID_OTHER"));
    QCOMPARE(takeTold(), QStringList{});
    QCOMPARE(agent->takeSent(), QStringList{});
}

// Generates main with the application object. The class is declared in this source file, so its
// moc output has to be included after it.
QTEST_MAIN(tst_EventActionActions)
#include "tst_eventactionactions.moc"
