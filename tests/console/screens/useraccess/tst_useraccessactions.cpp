// The user access rights actions, the account list and the access log
// against a fake agent that answers through the agent's own reply converters.
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "useraccess/UserAccessAuthListModel.h"
#include "useraccess/UserAccessLogModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <ctime>

using namespace consolerig;

namespace {

const QString SCREEN = QStringLiteral("SCREEN_ID_USER_ACCESS_RIGHTS_SETTING");
// A frame as the agent records it: the controller's name, a space, then the command.
const QString LIST = QStringLiteral("LoginController GET_USER_PERMISSION_LIST");

// Two accounts; the one in row 1 comes back with a password the console must drop.
QString agentAnswer(const QString &inner)
{
    // An answer is RES_ and the command's name, a result in braces (0 here, -1 in refusing), then
    // one brace group for each record.
    if (inner == "GET_USER_PERMISSION_LIST")
        return "RES_GET_USER_PERMISSION_LIST{0}{0,\"Admin\",0,1}{1,\"viewer\",1,0}";
    // The row asked for is not looked at, so any row gives the viewer account. After the id and
    // the password come the modifiable flag 0 and the rights 2, then one text for each single
    // right.
    if (inner.startsWith("GET_USER_PERMISSION_INFO("))
        return "RES_GET_USER_PERMISSION_INFO{0}{\"viewer\",\"5f4dcc3b5aa765d61d8327deb882cf99\","
               "0,2,\"UA_EVE\",\"UA_DAT\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\","
               "\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\",\"NO\"}";
    if (inner.startsWith("GET_USER_PERMISSION_UI_INFO("))
        return "RES_GET_USER_PERMISSION_UI_INFO{0}{2,\"UA_EVE,UA_DAT\",1}";
    // The number after the time selects the change text. The last record uses 7 so that a value
    // beyond the known 0, 1 and 2 is covered as well.
    if (inner == "GET_USER_PERMISSION_LOG")
        return "RES_GET_USER_PERMISSION_LOG{0}{2017-03-02 14:05:09.000,0,\"[viewer]\"}"
               "{2017-03-02 14:06:00.000,1,\"[viewer]\"}{2017-03-03 00:00:01.000,2,\"[viewer]\"}"
               "{2017-03-03 00:00:02.000,7,\"[x]\"}";
    // Other commands get a bare success without records. The name is cut at the bracket, so
    // DELETE_USER_PERMISSION_INFO(2) is answered with RES_DELETE_USER_PERMISSION_INFO{0}.
    const int open = inner.indexOf('(');
    return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
}

// Turns down changes and the query for the logged-on account's rights with -1, but still answers
// the other reads through agentAnswer. A test can therefore tell a refused change from a failed
// list read.
QString refusing(const QString &inner)
{
    const int open = inner.indexOf('(');
    if (inner.startsWith("SET_") || inner.startsWith("DELETE_") || inner.contains("UI_INFO"))
        return "RES_" + inner.left(open) + "{-1}";
    return agentAnswer(inner);
}

} // namespace

// init and cleanup open and close the bench around each test. A test sends an event through run,
// then compares what reached the agent, what the console was told and what the item table holds.
class tst_UserAccessActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowActionsSendTheirRow_data();
    void rowActionsSendTheirRow();
    void refusedDeleteIsNotConfirmed();
    void modifyKeepsNoPassword();
    void applySendsTheItemsInOrder();
    void refusedApply_data();
    void refusedApply();
    void otherEventsDoNothing();
    void cancelOnlyConfirms();
    void rightsOfTheLoggedOnAccount();
    void refusedRightsLeaveTheLeast();
    void listModelTexts();
    void listModelLookups();
    void accessLogTextsAndTimes();

private:
    bool run(const char *action, const QString &data = QString(), QLatin1String id = EVT_ID_RUN);
    QVariant item(const char *name) const { return table->getDataClassVar(QLatin1String(name)); }

    // The directory is removed when this member is destroyed, so it lasts for all tests while
    // VYX_ROOT points to it.
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
    // Installing a translator does not hand over ownership, so it has to live as long as the tests
    // that compare English texts.
    QTranslator english;
};

void tst_UserAccessActions::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    // The access log test expects the agent's times back unchanged, which needs a fixed zone;
    // tzset makes the C library take up the new value at once.
    qputenv("TZ", "UTC");
    tzset();
    registerRecordMetaTypes();
    QVERIFY(english.load(QStringLiteral("Monivo_en"), QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&english);
}

void tst_UserAccessActions::init()
{
    QVERIFY(openBench());
    // Set again before each test, because some tests replace the answers with refusing or with a
    // function of their own.
    agent->setAnswer(agentAnswer);
}

void tst_UserAccessActions::cleanup()
{
    closeBench();
}

// Packs the screen and the data into an event and hands it straight to the controller, whose
// result is returned. That result is not a plain success flag: a granted rights query or a first
// display also gives false, so tests must compare the frames, the commands told and the items too.
bool tst_UserAccessActions::run(const char *action, const QString &data, QLatin1String id)
{
    EventData event;
    event.target = SCREEN;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), id, &payload,
                                                   QLatin1String("tst"), controller.get());
}

void tst_UserAccessActions::rowActionsSendTheirRow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("request");
    QTest::newRow("modify 3") << "ACT_USER_ACCESS_AUTH_MODIFY"
                              << "3"
                              << "GET_USER_PERMISSION_INFO(3)";
    // Text that is no number is sent as row 0 instead of stopping the action.
    QTest::newRow("modify, no number") << "ACT_USER_ACCESS_AUTH_MODIFY"
                                       << "x"
                                       << "GET_USER_PERMISSION_INFO(0)";
    QTest::newRow("delete 2") << "ACT_USER_ACCESS_AUTH_DELETE"
                              << "2"
                              << "DELETE_USER_PERMISSION_INFO(2)";
}

// The row goes out as the command's only argument, then the list is read again
// and the screen reflects it; a delete is then confirmed.
void tst_UserAccessActions::rowActionsSendTheirRow()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QString, request);
    // The temporary byte array lives until the end of this full expression, so the pointer stays
    // valid throughout the call.
    QVERIFY(run(action.toLatin1().constData(), data));
    QCOMPARE(agent->takeFrames(), (QList<QStringList>{{"LoginController " + request}, {LIST}}));
    QStringList told{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_REFLECT " + SCREEN};
    if (action.endsWith("DELETE"))
        told << "CMD_ID_TOAST 2";
    QCOMPARE(takeTold(), told);
}

// A refused delete shows its popup, and never "Deleted".
void tst_UserAccessActions::refusedDeleteIsNotConfirmed()
{
    agent->setAnswer(refusing);
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_DELETE", "0"));
    // The whole list is compared, so this also rules out a screen change or reflect after the
    // refusal.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_UserAccessActions::modifyKeepsNoPassword()
{
    QVERIFY(run("ACT_USER_ACCESS_AUTH_MODIFY", "1"));
    QCOMPARE(item("ITEM_USER_ACCESS_LOGIN_ID").toString(), QString("viewer"));
    QCOMPARE(item("ITEM_USER_ACCESS_RIGHTS").toInt(), 2);
    QCOMPARE(item("ITEM_USER_ACCESS_MODIFIBLE").toInt(), 0);
    // The third entry shows that a right not granted keeps its place as NO, so a position in the
    // list still tells which right it is.
    QCOMPARE(item("ITEM_USER_ACCESS_USER_RIGHTS").toStringList().mid(0, 3),
             (QStringList{"UA_EVE", "UA_DAT", "NO"}));
    // The agent's answer did carry a password, so an empty item means it was not stored.
    QCOMPARE(item("ITEM_USER_ACCESS_PASSWORD").toString(), QString());
}

// Display, reflect and toast in that order; the free texts keep their
// places however they are written, and the typed password does not stay.
void tst_UserAccessActions::applySendsTheItemsInOrder()
{
    // Row -1 stands for a new account; existing accounts use their row number from 0.
    table->setDataClassVar("ITEM_USER_ACCESS_LIST_ID_SET", -1);
    // The comma, quote and closing bracket are all characters that the command's own syntax uses,
    // so they would break the arguments apart if sent as they are.
    table->setDataClassVar("ITEM_USER_ACCESS_LOGIN_ID_SET", QString("a,b\"c)"));
    table->setDataClassVar("ITEM_USER_ACCESS_PASSWORD_SET", QString("p\\w,1"));
    table->setDataClassVar("ITEM_USER_ACCESS_PREMISSION_SET", 2);
    table->setDataClassVar("ITEM_USER_ACCESS_USER_AUTH_SET", QString("NO,UA_STD_OPT"));
    QVERIFY(run("ACT_USER_ACCESS_AUTH_APPLY"));
    const QList<QStringList> frames = agent->takeFrames();
    QCOMPARE(frames.size(), 2);
    // Texts go out in quotes with a backslash before each inner quote or backslash: p\w,1 becomes
    // "p\\w,1" on the wire. The numbers stay bare, and the rights list is one quoted argument in
    // spite of its comma.
    QCOMPARE(
        frames.at(0),
        (QStringList{"LoginController SET_USER_PERMISSION_INFO(-1,\"a,b\\\"c)\",\"p\\\\w,1\",2,"
                     "\"NO,UA_STD_OPT\")"}));
    QCOMPARE(frames.at(1), QStringList{LIST});
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_REFLECT " + SCREEN,
                                      "CMD_ID_TOAST 0"}));
    QCOMPARE(item("ITEM_USER_ACCESS_PASSWORD_SET").toString(), QString());
}

void tst_UserAccessActions::refusedApply_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("popup");
    // The agent refuses both cases with the same -1, so the popup number depends on the row: 9 for
    // a new account, 999 for an existing one.
    QTest::newRow("new account, id taken") << -1 << "9";
    QTest::newRow("change refused") << 1 << "999";
}

// A refusal shows its popup and neither the refresh nor the toast; the typed
// password is gone all the same.
void tst_UserAccessActions::refusedApply()
{
    QFETCH(int, row);
    QFETCH(QString, popup);
    agent->setAnswer(refusing);
    table->setDataClassVar("ITEM_USER_ACCESS_LIST_ID_SET", row);
    table->setDataClassVar("ITEM_USER_ACCESS_LOGIN_ID_SET", QString("Admin"));
    table->setDataClassVar("ITEM_USER_ACCESS_PASSWORD_SET", QString("secret"));
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_APPLY"));
    // Only the change itself was sent; the list is not read again after a refusal.
    QCOMPARE(agent->takeSent().size(), 1);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP " + popup});
    QCOMPARE(item("ITEM_USER_ACCESS_PASSWORD_SET").toString(), QString());
}

void tst_UserAccessActions::otherEventsDoNothing()
{
    // Known actions with a foreign event id must be ignored. The action's name is passed as the
    // message so that a failure shows which one reacted.
    for (const char *action :
         {"ACT_USER_ACCESS_RIGHTS_SETTING_DSP", "ACT_USER_ACCESS_AUTH_MODIFY",
          "ACT_USER_ACCESS_AUTH_DELETE", "ACT_USER_ACCESS_AUTH_APPLY",
          "ACT_USER_ACCESS_AUTH_CANCEL", "ACT_USER_ACCESS_AUTH_UI", "ACT_USER_ACCESS_AUTH_LOG"})
        QVERIFY2(!run(action, "1", QLatin1String("EVT_ID_OTHER")), action);
    // The reverse case: the usual event id with an action that the controller does not handle.
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_NEW"));
    QVERIFY(agent->takeSent().isEmpty());
    QVERIFY(takeTold().isEmpty());
}

void tst_UserAccessActions::cancelOnlyConfirms()
{
    QVERIFY(run("ACT_USER_ACCESS_AUTH_CANCEL"));
    QVERIFY(agent->takeSent().isEmpty());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_TOAST 1"});
}

void tst_UserAccessActions::rightsOfTheLoggedOnAccount()
{
    // The result is false although the query succeeds; the items below show that the answer was
    // taken over.
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_UI", "viewer"));
    QCOMPARE(agent->takeSent(), QStringList{"GET_USER_PERMISSION_UI_INFO(\"viewer\")"});
    // Only the context properties change; the screen shown stays.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ITEM " + SCREEN});
    QCOMPARE(item("ITEM_USER_ACCESS_AUTH").toInt(), 2);
    // The agent sends the screens as one text, "UA_EVE,UA_DAT", which is split at the comma into
    // two entries.
    QCOMPARE(item("ITEM_USER_ACCESS_SCREEN").toStringList(), (QStringList{"UA_EVE", "UA_DAT"}));
    QCOMPARE(item("ITEM_USER_ACCESS_ACCOUNT_TYPE").toInt(), 1);
}

// A refused or failed query must not leave the administrator's rights (the
// dictionary's first values) or the previous logon's.
void tst_UserAccessActions::refusedRightsLeaveTheLeast()
{
    // Both items start at 0 so that the expected 1 can only come from this call.
    table->setDataClassVar("ITEM_USER_ACCESS_AUTH", 0);
    table->setDataClassVar("ITEM_USER_ACCESS_ACCOUNT_TYPE", 0);
    agent->setAnswer(refusing);
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_UI", "viewer"));
    const QStringList told = takeTold();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith("CMD_ID_ERRORPOPUP "), qPrintable(told.first()));
    QCOMPARE(item("ITEM_USER_ACCESS_AUTH").toInt(), 1);
    QCOMPARE(item("ITEM_USER_ACCESS_SCREEN").toStringList(), QStringList());
    QCOMPARE(item("ITEM_USER_ACCESS_ACCOUNT_TYPE").toInt(), 1);

    // Back to 0, since the 1 left by the refusal would otherwise satisfy the last check. This time
    // the query meets a communication error.
    table->setDataClassVar("ITEM_USER_ACCESS_AUTH", 0);
    agent->setCommuError(-2);
    QVERIFY(!run("ACT_USER_ACCESS_AUTH_UI", "viewer"));
    QCOMPARE(item("ITEM_USER_ACCESS_AUTH").toInt(), 1);
}

void tst_UserAccessActions::listModelTexts()
{
    // Four accounts with the rights 0, 1, 2 and 5: the first three have a text each, and 5 has
    // none, so its cell is expected to be empty.
    agent->setAnswer([](const QString &inner) {
        return inner == "GET_USER_PERMISSION_LIST"
                   ? QString("RES_GET_USER_PERMISSION_LIST{0}{0,\"Admin\",0,1}{1,\"ro\",1,0}"
                             "{2,\"own\",2,0}{3,\"odd\",5,0}")
                   : agentAnswer(inner);
    });
    UserAccessAuthListModel model(table.get());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!run("ACT_USER_ACCESS_RIGHTS_SETTING_DSP")); // the answer to CMD_ID_CHANGE
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // The second update must replace the rows, not append to them: the count stays 4 and does not
    // become 8.
    model.updateData();
    model.updateData();
    QCOMPARE(model.getMaxRow(), 4);
    const QStringList expected[] = {{"Admin", "Full Access", "1"},
                                    {"ro", "Read Only", "0"},
                                    {"own", "Custom", "0"},
                                    {"odd", "", "0"}};
    for (int row = 0; row < 4; ++row) {
        // Qt::UserRole is 256, so the loop reads roles 257 to 259: login id, rights text and
        // modifiable flag.
        for (int role = 0; role < 3; ++role)
            QCOMPARE(model.data(model.index(row), Qt::UserRole + 1 + role).toString(),
                     expected[row].at(role));
    }
}

void tst_UserAccessActions::listModelLookups()
{
    QVERIFY(!run("ACT_USER_ACCESS_RIGHTS_SETTING_DSP")); // the answer to CMD_ID_CHANGE
    // Built after the list was read, the model has its two rows at once, without a call to
    // updateData.
    UserAccessAuthListModel model(table.get());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.getEventActiontRoles("modifible"), 259);
    // Role names are matched with their case: loginID is the known name, so LoginID gives 0, the
    // value for an unknown name.
    QCOMPARE(model.getEventActiontRoles("LoginID"), 0);
    QCOMPARE(model.getEventActiontRoles(""), 0);
    QCOMPARE(model.get(0).keys(), (QStringList{"accessAuth", "loginID", "modifible"}));
    QVERIFY(model.get(-1).isEmpty());
    QVERIFY(model.get(2).isEmpty());
    QCOMPARE(model.getRowString("loginID", 1), QString("viewer"));
    QCOMPARE(model.getRowString("password", 1), QString());
    // 256 and 260 lie just outside the model's roles 257 to 259.
    QVERIFY(!model.data(model.index(0), 256).isValid());
    QVERIFY(!model.data(model.index(0), 260).isValid());
    QCOMPARE(model.roleNames(), model.roleNames());

    // A successful answer without records has to empty a model that still holds two rows.
    agent->setAnswer([](const QString &inner) {
        return inner == "GET_USER_PERMISSION_LIST" ? QString("RES_GET_USER_PERMISSION_LIST{0}")
                                                   : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_USER_ACCESS_RIGHTS_SETTING_DSP")); // the answer to CMD_ID_CHANGE
    model.updateData();
    QCOMPARE(model.getMaxRow(), 0);
}

// The agent's file order, the change text directly followed by the id, and
// the time to the second in the console's zone (UTC here, as the agent's).
void tst_UserAccessActions::accessLogTextsAndTimes()
{
    UserAccessLogModel model(table.get());
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Clearing an empty model must stay silent, since Qt's row removal needs a last row that is
    // not before the first.
    model.deleteData();
    QCOMPARE(removed.count(), 0);

    QVERIFY(!run("ACT_USER_ACCESS_AUTH_LOG")); // the answer to CMD_ID_CHANGE
    QCOMPARE(agent->takeSent(), QStringList{"GET_USER_PERMISSION_LOG"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    model.updateData();
    model.updateData();
    const QStringList dates{"2017-03-02 14:05:09", "2017-03-02 14:06:00", "2017-03-03 00:00:01",
                            "2017-03-03 00:00:02"};
    // Changes 0, 1 and 2 give Add, Modify and Delete; 7 falls back to Error. The square brackets
    // are part of the agent's text, so "Add Account" and "[viewer]" are simply joined.
    const QStringList contents{"Add Account[viewer]", "Modify Account[viewer]",
                               "Delete Account[viewer]", "Error[x]"};
    QCOMPARE(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model.data(model.index(row), 257).toString(), dates.at(row));
        QCOMPARE(model.data(model.index(row), 258).toString(), contents.at(row));
    }
    QVERIFY(!model.data(model.index(4), 257).isValid());
    // This model has two roles, 257 and 258, so 259 is already outside, unlike in the account
    // list.
    QVERIFY(!model.data(model.index(0), 259).isValid());

    model.deleteData();
    QCOMPARE(model.rowCount(), 0);
    // Clearing the model leaves the records that were read in place, so an update brings back all
    // four rows without asking the agent again.
    model.updateData();
    QCOMPARE(model.rowCount(), 4);
}

QTEST_MAIN(tst_UserAccessActions)
#include "tst_useraccessactions.moc"
