// The communication settings, COM port and synchronisation priority actions,
// and the port list model, against a fake agent that answers through the
// agent's own reply converters.
#include "AppController.h"
#include "CommandClass.h"
#include "ConsoleActionRig.h"
#include "RecordMetaTypes.h"
#include "comsetting/ComSettingListModel.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace consolerig;

namespace {

const QString SCREEN = QStringLiteral("SCREEN_ID_COMMUNICATION_SETTINGS");
const QString SYNC = QStringLiteral("SCREEN_ID_SYNCHRONIZATION_SETTING");

// Stored: port 50011, broadcast off, remote access blocked, update 20 s,
// logoff 40 min; the defaults are the agent's built-in ones.
QString agentAnswer(const QString &inner)
{
    // The argument 1 asks for the defaults and 0 for the stored values. The two sets differ in all
    // five values, so a case can tell which one was read: the port is 50001 as a default and 50011
    // as stored.
    const bool defaults = inner.endsWith("(1)");
    if (inner.startsWith("GET_NETWORKPORT("))
        return defaults ? "RES_GET_NETWORKPORT{0}{50001,1,0}" : "RES_GET_NETWORKPORT{0}{50011,0,1}";
    if (inner.startsWith("GET_UPDATEDATA_INTERVAL("))
        return defaults ? "RES_GET_UPDATEDATA_INTERVAL{0}{30}"
                        : "RES_GET_UPDATEDATA_INTERVAL{0}{20}";
    if (inner.startsWith("GET_LOGON_TIMEOUT("))
        return defaults ? "RES_GET_LOGON_TIMEOUT{0}{30}" : "RES_GET_LOGON_TIMEOUT{0}{40}";
    // Two records, one with an id and a model and one where both are empty, which gives the list
    // model a row of each kind.
    if (inner == "GET_COMPORT_LIST")
        return "RES_GET_COMPORT_LIST{0}{\"ups-7\",\"/dev/ttyUSB0\",\"BX50F\"}{\"\",\"/dev/"
               "ttyS1\",\"\"}";
    if (inner == "GET_COMSEARCH_TYPE")
        return "RES_GET_COMSEARCH_TYPE{0}{1}";
    if (inner == "GET_AVAILABLE_PORT")
        return "RES_GET_AVAILABLE_PORT{0}{\"/dev/ttyS0\"}{\"/dev/ttyS1\"}";
    if (inner == "GET_SETTING_SYNC_PRIORITY")
        return "RES_GET_SETTING_SYNC_PRIORITY{0}{1}";
    // Any other command succeeds without data. The name is cut at the bracket:
    // SET_COMPORT("/dev/ttyS0") is answered with RES_SET_COMPORT{0}, and a command without
    // arguments keeps its whole name.
    const int open = inner.indexOf('(');
    return "RES_" + (open < 0 ? inner : inner.left(open)) + "{0}";
}

} // namespace

// The rig is opened before each case and closed after it. A case sends an action with run(), then
// compares what reached the agent with takeSent() or frames(), and what the console was told with
// takeTold(). Those calls also empty their logs, so a later check in the same case sees just what
// came after.
class tst_ComSettingActions : public QObject, private ActionBench
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void displayReadsSettingsPortsAndSearchType();
    void displayAfterALostConnectionReadsAsLoggedOff();
    void applyAfterDefaultSendsTheDefaults();
    void applyRefusesOutOfRange_data();
    void applyRefusesOutOfRange();
    void portApplyRefusedStillRefreshesTheList();
    void portApplyAfterALostConnectionStops();
    void autoAddToastsOnceAndReportsARefusal();
    void addPortWithNothingToOfferPublishesAnEmptyList();
    void deleteRedisplaysBeforeItsToast();
    void listModelRowsWithAndWithoutUps();
    void syncPriority_data();
    void syncPriority();

private:
    bool run(const char *action, const QString &screen = SCREEN, const QString &data = QString());
    QVariant item(const char *name) const { return table->getDataClassVar(QLatin1String(name)); }
    void setItem(const char *name, const QVariant &value)
    {
        table->setDataClassVar(QLatin1String(name), value);
    }
    QList<QStringList> frames()
    {
        // Commands are sorted inside their frame but the frames keep their order. A comparison
        // therefore checks which commands travel together and which frame comes first, not the
        // order inside a frame.
        QList<QStringList> out = agent->takeFrames();
        for (QStringList &frame : out)
            std::sort(frame.begin(), frame.end());
        return out;
    }
    int offered() const
    {
        // The lookups are followed without a null check, so the table must hold this entry and its
        // command. An absent list counts as 0.
        return table->dataClassMap.value("DATA_ID_GET_AVAILABLE_PORT")
            ->commandMap.value("GET_AVAILABLE_PORT")
            ->listMap.value("ITEM_COM_SETTING_AVAILABLE_PORT")
            .size();
    }
    // What the view writes before Submit: the values it shows.
    void submitShownValues()
    {
        // A display or default action has to run first to fill the _GET items. A case can then
        // overwrite a single _SET item and have the other four stay valid.
        setItem("ITEM_COM_SETTING_ACCESSPORT_SET", item("ITEM_COM_SETTING_ACCESSPORT_GET"));
        setItem("ITEM_COM_SETTING_BROADCAST_ENABLED_SET",
                item("ITEM_COM_SETTING_BROADCAST_ENABLED_GET"));
        setItem("ITEM_COM_SETTING_REMOTEACCESS_ENABLED_SET",
                item("ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET"));
        setItem("ITEM_COM_SETTING_DATA_UPDATE_TIME_SET",
                item("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET"));
        setItem("ITEM_COM_SETTING_LOGOFF_TIME_SET", item("ITEM_COM_SETTING_LOGOFF_TIME_GET"));
    }

    // A member, so that the directory outlives all the cases; it is removed with the test object.
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
};

void tst_ComSettingActions::initTestCase()
{
    QVERIFY(root.isValid());
    // Qt Test calls initTestCase() before the first init(), so the variable is set before any
    // bench is opened.
    qputenv("VYX_ROOT", root.path().toUtf8());
    registerRecordMetaTypes();
}

void tst_ComSettingActions::init()
{
    QVERIFY(openBench());
    // Set for each case, so that a refusal installed by one case does not reach the next.
    agent->setAnswer(agentAnswer);
}

void tst_ComSettingActions::cleanup()
{
    closeBench();
}

bool tst_ComSettingActions::run(const char *action, const QString &screen, const QString &data)
{
    // The screen and the data travel in one event, turned into a QVariant as the controller's
    // payload. A false result does not by itself mean failure: the default action returns false
    // although it shows its values. The cases therefore look at the requests and messages as well.
    EventData event;
    event.target = screen;
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), EVT_ID_RUN, &payload,
                                                   QLatin1String("tst"), controller.get());
}

void tst_ComSettingActions::displayReadsSettingsPortsAndSearchType()
{
    // The search type's flag would send an argument its command does not take.
    run("ACT_COMMUNICATION_SETTINGS_DSP");
    // Three frames in a fixed order: the three settings together, then the port list, then the
    // search type. The names in the first frame are in alphabetical order because frames() sorts
    // them.
    const QList<QStringList> expected = {{"UIServerController GET_LOGON_TIMEOUT(0)",
                                          "UIServerController GET_NETWORKPORT(0)",
                                          "UIServerController GET_UPDATEDATA_INTERVAL(0)"},
                                         {"UPSController GET_COMPORT_LIST"},
                                         {"UPSController GET_COMSEARCH_TYPE"}};
    QCOMPARE(frames(), expected);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    QCOMPARE(item("ITEM_COM_SETTING_ACCESSPORT_GET").toInt(), 50011);
    QCOMPARE(item("ITEM_COM_SETTING_BROADCAST_ENABLED_GET").toInt(), 0);
    QCOMPARE(item("ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET").toInt(), 1);
    QCOMPARE(item("ITEM_COM_SETTING_DATA_UPDATE_TIME_GET").toInt(), 20);
    QCOMPARE(item("ITEM_COM_SETTING_LOGOFF_TIME_GET").toInt(), 40);
    QCOMPARE(item("ITEM_GET_COMSEARCH_TYPE").toInt(), 1);

    // A refused read stops the rest and shows nothing.
    agent->setAnswer([](const QString &inner) {
        // The second of the three frames is refused, so the search type is not asked for, two
        // frames are counted and no CMD_ID_CHANGE follows.
        return inner == "GET_COMPORT_LIST" ? QString("RES_GET_COMPORT_LIST{-1}")
                                           : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_COMMUNICATION_SETTINGS_DSP"));
    QCOMPARE(frames().size(), 2);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_ComSettingActions::displayAfterALostConnectionReadsAsLoggedOff()
{
    logon->disconnectFromServer();
    QVERIFY(!run("ACT_COMMUNICATION_SETTINGS_DSP"));
    const QStringList told = takeTold();
    // contains() is used because the lost connection may add messages of its own. What matters is
    // popup 21 with the way back to the agent list, and that 22, which a port apply gives in the
    // same state, does not appear.
    QVERIFY2(told.contains("CMD_ID_ERRORPOPUP 21"), qPrintable(told.join('|')));
    QVERIFY(told.contains("CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"));
    QVERIFY(!told.contains("CMD_ID_ERRORPOPUP 22"));
}

void tst_ComSettingActions::applyAfterDefaultSendsTheDefaults()
{
    QVERIFY(!run("ACT_COM_SETTING_DEFAULT"));
    QCOMPARE(frames(), (QList<QStringList>{{"UIServerController GET_LOGON_TIMEOUT(1)",
                                            "UIServerController GET_NETWORKPORT(1)",
                                            "UIServerController GET_UPDATEDATA_INTERVAL(1)"}}));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SCREEN});
    // The default action has put the defaults into the _GET items without sending a SET, and this
    // copies them to where the apply reads them.
    submitShownValues();
    QVERIFY(run("ACT_COM_SETTING_APPLY", SCREEN, "0"));
    // The three reads are still in this log although frames() has been called: the two logs are
    // emptied separately. The last request carries the default port 50001 with its two flags 1 and
    // 0, then 30 for each of the two times.
    QCOMPARE(agent->takeSent(),
             (QStringList{"GET_LOGON_TIMEOUT(1)", "GET_NETWORKPORT(1)",
                          "GET_UPDATEDATA_INTERVAL(1)", "SET_COM_SETTING(50001,1,0,30,30)"}));
    QCOMPARE(takeTold(), QStringList{"CMD_ID_TOAST 0"});

    // A changed network value: the agent ends the logon, so no toast.
    QVERIFY(run("ACT_COM_SETTING_APPLY", SCREEN, "1"));
    QCOMPARE(takeTold(), QStringList());

    // Cancel reads the stored values back and says so.
    run("ACT_COM_SETTING_CANCEL");
    // The default action had left 50001 here, so 50011 shows that cancel asked the agent again for
    // the stored values. The redisplay has to come before the toast.
    QCOMPARE(item("ITEM_COM_SETTING_ACCESSPORT_GET").toInt(), 50011);
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_TOAST 1"}));
}

void tst_ComSettingActions::applyRefusesOutOfRange_data()
{
    // Each row spoils one value while the others stay as read. 65536 is the first number above the
    // port range, and 9 and 61 seconds are both refused by the console. A logoff time of 60 passes
    // the console's check and is refused by the agent instead.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("sent"); // false: the console refuses before sending
    QTest::newRow("port above 65535")
        << "ITEM_COM_SETTING_ACCESSPORT_SET" << QVariant(65536) << false;
    QTest::newRow("negative port") << "ITEM_COM_SETTING_ACCESSPORT_SET" << QVariant(-1) << false;
    QTest::newRow("broadcast 2") << "ITEM_COM_SETTING_BROADCAST_ENABLED_SET" << QVariant(2)
                                 << false;
    QTest::newRow("block 2") << "ITEM_COM_SETTING_REMOTEACCESS_ENABLED_SET" << QVariant(2) << false;
    QTest::newRow("update 9 s") << "ITEM_COM_SETTING_DATA_UPDATE_TIME_SET" << QVariant(9) << false;
    QTest::newRow("update 61 s") << "ITEM_COM_SETTING_DATA_UPDATE_TIME_SET" << QVariant(61)
                                 << false;
    QTest::newRow("logoff 0 min") << "ITEM_COM_SETTING_LOGOFF_TIME_SET" << QVariant(0) << false;
    QTest::newRow("logoff not a number")
        << "ITEM_COM_SETTING_LOGOFF_TIME_SET" << QVariant("x") << false;
    QTest::newRow("agent refuses") << "ITEM_COM_SETTING_LOGOFF_TIME_SET" << QVariant(60) << true;
}

void tst_ComSettingActions::applyRefusesOutOfRange()
{
    // This local hides the member function item() in this body, so the value is written through
    // the table directly. submitShownValues() still reaches the member.
    QFETCH(QString, item);
    QFETCH(QVariant, value);
    QFETCH(bool, sent);
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("SET_COM_SETTING(") ? QString("RES_SET_COM_SETTING{-1}")
                                                    : agentAnswer(inner);
    });
    // Fills the shown values to copy from. Its own requests and messages are then thrown away, so
    // that the counts below belong to the apply alone.
    run("ACT_COMMUNICATION_SETTINGS_DSP");
    agent->takeSent();
    takeTold();
    submitShownValues();
    table->setDataClassVar(item, value);
    QVERIFY(!run("ACT_COM_SETTING_APPLY", SCREEN, "0"));
    // Both kinds of refusal show popup 999, so the number of requests is what tells them apart:
    // none when the console refuses, one when the agent does.
    QCOMPARE(agent->takeSent().size(), sent ? 1 : 0);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_ComSettingActions::portApplyRefusedStillRefreshesTheList()
{
    agent->setAnswer([](const QString &inner) {
        return inner.startsWith("SET_COMPORT(") ? QString("RES_SET_COMPORT{-1}")
                                                : agentAnswer(inner);
    });
    setItem("ITEM_COM_SETTING_COMPORT_SET", "/dev/ttyS0");
    QVERIFY(!run("ACT_COM_SETTING_ADD_PORT_APPLY"));
    // The list is read again even after the refusal, and the error is told before the screen is
    // refreshed.
    QCOMPARE(agent->takeSent(), (QStringList{"SET_COMPORT(\"/dev/ttyS0\")", "GET_COMPORT_LIST"}));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_ERRORPOPUP 90", "CMD_ID_CHANGE " + SCREEN}));

    // Registered: "Submitted", then the list; a refused list reads as an error, not as 90.
    agent->setAnswer([](const QString &inner) {
        return inner == "GET_COMPORT_LIST" ? QString("RES_GET_COMPORT_LIST{-1}")
                                           : agentAnswer(inner);
    });
    // The new answer no longer refuses SET_COMPORT, so the device set above is now accepted and
    // the failure comes from the list read that follows. The toast is already out by then, and the
    // action still returns false.
    QVERIFY(!run("ACT_COM_SETTING_ADD_PORT_APPLY"));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_TOAST 0", "CMD_ID_ERRORPOPUP 999"}));
}

void tst_ComSettingActions::portApplyAfterALostConnectionStops()
{
    logon->disconnectFromServer();
    QVERIFY(!run("ACT_COM_SETTING_ADD_PORT_APPLY"));
    const QStringList told = takeTold();
    // The action normally makes two requests, the registration and the list. Exactly one popup and
    // one change of screen show that it stops at the first failure and does not report the second
    // as well.
    QCOMPARE(told.count("CMD_ID_ERRORPOPUP 22"), 1);
    QCOMPARE(told.count("CMD_ID_CHANGE SCREEN_ID_AGENT_LIST"), 1);
}

void tst_ComSettingActions::autoAddToastsOnceAndReportsARefusal()
{
    run("ACT_COM_SETTING_AUTO_ADD");
    // After the search both the port list and the UPS list are read again. GET_UPS_LIST has no
    // answer of its own here and gets the plain success.
    QCOMPARE(agent->takeSent(),
             (QStringList{"AUTO_SEARCH_PORT", "GET_COMPORT_LIST", "GET_UPS_LIST"}));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_TOAST 6", "CMD_ID_CHANGE " + SCREEN}));

    agent->setAnswer([](const QString &inner) {
        return inner == "AUTO_SEARCH_PORT" ? QString("RES_AUTO_SEARCH_PORT{-1}")
                                           : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_COM_SETTING_AUTO_ADD"));
    // A refused search stops the action, so neither list is read and the screen is not
    // redisplayed.
    QCOMPARE(agent->takeSent(), QStringList{"AUTO_SEARCH_PORT"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_ComSettingActions::addPortWithNothingToOfferPublishesAnEmptyList()
{
    run("ACT_COM_SETTING_ADD_PORT");
    // The two devices come from the answer to GET_AVAILABLE_PORT, and this first fetch gives the
    // refusal below something to clear.
    QCOMPARE(offered(), 2);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ITEM " + SCREEN});

    // The devices of the earlier fetch do not outlive a refusal.
    agent->setAnswer([](const QString &inner) {
        return inner == "GET_AVAILABLE_PORT" ? QString("RES_GET_AVAILABLE_PORT{-1}")
                                             : agentAnswer(inner);
    });
    run("ACT_COM_SETTING_ADD_PORT");
    QCOMPARE(offered(), 0);
    // The refusal shows no popup: the screen gets the same item message as before, now with an
    // empty list behind it.
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ITEM " + SCREEN});
}

void tst_ComSettingActions::deleteRedisplaysBeforeItsToast()
{
    QVERIFY(run("ACT_COM_SETTING_DELETE", SCREEN, "ups-7"));
    // Just the first request is compared, because redisplaying the screen adds reads after it.
    QCOMPARE(agent->takeSent().first(), QString("DELETE_COMPORT"));
    QCOMPARE(takeTold(), (QStringList{"CMD_ID_CHANGE " + SCREEN, "CMD_ID_TOAST 2"}));

    agent->setAnswer([](const QString &inner) {
        return inner == "DELETE_COMPORT" ? QString("RES_DELETE_COMPORT{-1}") : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_COM_SETTING_DELETE", SCREEN, "ups-7"));
    // With the deletion refused nothing is redisplayed, so the request stands alone.
    QCOMPARE(agent->takeSent(), QStringList{"DELETE_COMPORT"});
    QCOMPARE(takeTold(), QStringList{"CMD_ID_ERRORPOPUP 999"});
}

void tst_ComSettingActions::listModelRowsWithAndWithoutUps()
{
    ComSettingListModel model(table.get());
    // The table has no port records until a display action has run, and get() on an absent row
    // gives an invalid value.
    QCOMPARE(model.getMaxRow(), 0);
    QVERIFY(!model.get(0).isValid());
    run("ACT_COMMUNICATION_SETTINGS_DSP");
    // The model does not follow the table by itself; it takes the new records when updateData() is
    // called.
    model.updateData();
    model.updateData(); // rebuilt, not appended
    QCOMPARE(model.rowCount(), 2);
    // "no" is the row's place counted from 1, so model row 0 shows "1". The port without a UPS
    // keeps its number and device and leaves the other two texts empty.
    const QVariantMap withUps{
        {"no", "1"}, {"id", "ups-7"}, {"comPort", "/dev/ttyUSB0"}, {"upsModel", "BX50F"}};
    const QVariantMap withoutUps{
        {"no", "2"}, {"id", ""}, {"comPort", "/dev/ttyS1"}, {"upsModel", ""}};
    QCOMPARE(model.get(0).toMap(), withUps);
    QCOMPARE(model.get(1).toMap(), withoutUps);
    // UserRole and UserRole + 5 lie just outside the roles the model serves, and row 2 is the
    // first past its two rows.
    QVERIFY(!model.data(model.index(0), Qt::UserRole).isValid());
    QVERIFY(!model.data(model.index(0), Qt::UserRole + 5).isValid());
    QVERIFY(!model.get(2).isValid());
}

void tst_ComSettingActions::syncPriority_data()
{
    // Both rows run the same steps; the agent's reply decides whether the apply ends in a toast or
    // in an error popup.
    QTest::addColumn<QString>("setReply");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("stored") << "RES_SET_SETTING_SYNC_PRIORITY{0}" << QStringList{"CMD_ID_TOAST 0"};
    QTest::newRow("store failed") << "RES_SET_SETTING_SYNC_PRIORITY{-1}"
                                  << QStringList{"CMD_ID_ERRORPOPUP 999"};
}

void tst_ComSettingActions::syncPriority()
{
    QFETCH(QString, setReply);
    QFETCH(QStringList, told);
    // The reply is captured by value, so the stored function does not depend on this case's
    // variables.
    agent->setAnswer([setReply](const QString &inner) {
        return inner.startsWith("SET_SETTING_SYNC_PRIORITY(") ? setReply : agentAnswer(inner);
    });
    QVERIFY(!run("ACT_SYNCHRONIZATION_SETTING_DSP", SYNC));
    QCOMPARE(item("ITEM_SETTING_SYNC_PRIORITY_GET").toInt(), 1);
    QCOMPARE(takeTold(), QStringList{"CMD_ID_CHANGE " + SYNC});
    // The new value 0 goes into the _SET item while the _GET item keeps the 1 read from the agent,
    // so the two can be told apart at the end.
    setItem("ITEM_SETTING_SYNC_PRIORITY_SET", 0);
    run("ACT_SYNCHRONIZATION_SETTING_APPLY", SYNC);
    // The log still holds the display's read, hence last().
    QCOMPARE(agent->takeSent().last(), QString("SET_SETTING_SYNC_PRIORITY(0)"));
    QCOMPARE(takeTold(), told);
    QVERIFY(run("ACT_SYNCHRONIZATION_SETTING_CANCEL", SYNC));
    // Unlike cancel on the communication settings, this one asks the agent nothing: the value read
    // by the display is still there, and the toast alone confirms it.
    QCOMPARE(agent->takeSent(), QStringList());
    QCOMPARE(takeTold(), QStringList{"CMD_ID_TOAST 1"});
    QCOMPARE(item("ITEM_SETTING_SYNC_PRIORITY_GET").toInt(), 1);
}

QTEST_MAIN(tst_ComSettingActions)
#include "tst_comsettingactions.moc"
