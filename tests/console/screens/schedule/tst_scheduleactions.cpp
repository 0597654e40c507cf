// The schedule screens' actions over the console's own request adapter, with
// the agent's request conversion and canned scheduler replies on the other
// end of a real local socket (a stand-in for the agent's scheduler; the real
// one is in tst_scheduleactionswithagent). The date is fixed and TZ is UTC.

#include "AbstractAppData.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "BusReplyAgent.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "RecordMetaTypes.h"
#include "UpsScreenTestController.h"
#include "common/ConsoleClock.h"
#include "schedule/ScheduleCalendarDataModel.h"
#include "schedule/ScheduleDataModel.h"

#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

using Replies = std::map<std::string, std::string>;
// The alias is needed here: the comma inside std::map<std::string, std::string> would split the
// macro's argument in two. The declaration lets the type be a test data column that QFETCH can
// read back.
Q_DECLARE_METATYPE(Replies)

namespace {

// The editor's values as the schedule screen writes them before the check.
struct Entry
{
    // 0 is once, 1 daily, 2 weekly and 3 monthly. The mode decides whether the date below counts:
    // for 1 and 2 the date is replaced by today's.
    int repeat;
    // Plain numbers instead of a QDateTime, so that a row can hold what a user may enter but no
    // calendar has, such as 30 February or minute 60.
    int year, month, day, hour, minute;
    bool startup;
    // Counted from the stop to the start-up. It matters only with startup set: 0 is refused then
    // and accepted otherwise.
    int minutes;
};

// A valid entry that passes the console's own check. With enter() it becomes the request arguments
// 0,0,0,0,2017-07-01 06:30,1,15,"2017-08-01".
const Entry ONCE{0, 2017, 7, 1, 6, 30, true, 15};

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace that holds Entry.
Q_DECLARE_METATYPE(Entry)

class tst_ScheduleActions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these four by name. The first two run once for the whole class, init() and
    // cleanup() around every data row, so a row starts with a fresh table and controller but
    // shares the connection.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void warningTimeDisplay_data();
    void warningTimeDisplay();
    void warningTimeApplyAndCancel_data();
    void warningTimeApplyAndCancel();

    void listDisplay();
    void editorPresets_data();
    void editorPresets();
    void checkBeforeAnyRequest_data();
    void checkBeforeAnyRequest();
    void checkAnswers_data();
    void checkAnswers();
    void applyDeleteCancel_data();
    void applyDeleteCancel();

    void calendarMonth_data();
    void calendarMonth();

    void lostConnection_data();
    void lostConnection();

private:
    // Returns what the controller answered to the action. The last argument replaces the row's
    // controller; lostConnection() uses it to go through an adapter that has no connection.
    bool run(const char *action, const QString &data, const char *screen,
             UpsScreenTestController *through = nullptr);
    CommandClass *command(const char *entry, const char *name);
    void enter(const Entry &entry);

    // Qt replaces the six X with a unique suffix and removes the directory when the test object is
    // destroyed, which is after cleanupTestCase() has deleted the agent and the adapter.
    QTemporaryDir root{QStringLiteral("/tmp/vs-XXXXXX")};
    // The agent and the adapter live for the whole run, since connecting is done once; the table
    // and the controller below are rebuilt for each row.
    BusReplyAgent *agent = nullptr;
    ExternalCommClientAdpter *adapter = nullptr;
    DataClassController *table = nullptr;
    UpsScreenTestController *controller = nullptr;
};

// The order matters: the environment is set before the agent and the adapter are created, so
// anything they derive from it sees the temporary root, and the agent exists before the adapter
// tries to connect to it.
void tst_ScheduleActions::initTestCase()
{
    QVERIFY(root.isValid());
    qputenv("VYX_ROOT", root.path().toUtf8());
    qputenv("TZ", "UTC");
    // Makes the C library take up the TZ set just above. The fixed clock and the editor presets
    // are local times, so the zone must be settled before any of them is built.
    tzset();
    registerRecordMetaTypes();
    agent = new BusReplyAgent;
    adapter = new ExternalCommClientAdpter;
    // The macro evaluates the lambda again and again until it yields 0 or ten seconds have passed,
    // so a listener that is not ready at once does not fail the run.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int result = adapter->connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 600000);
            // A failed attempt is closed before the next one, so that each retry starts from a
            // disconnected adapter.
            if (result != 0)
                adapter->disconnectFromServer();
            return result;
        }(),
        0, 10000);
    // Thursday 15 June 2017, 10:20:33.
    ConsoleClock::setSource(
        [] { return QDateTime(QDate(2017, 6, 15), QTime(10, 20, 33), Qt::LocalTime); });
}

void tst_ScheduleActions::cleanupTestCase()
{
    ConsoleClock::setSource(nullptr);
    // The client side goes first: the adapter is disconnected and deleted while the agent at the
    // other end of the socket still exists.
    adapter->disconnectFromServer();
    delete adapter;
    delete agent;
}

// Item values written by one row stay in the table, so every row gets a new one. The presets 45
// and 7 used below prove something only if no earlier row has left its values behind. The reset
// likewise drops the replies of the row before.
void tst_ScheduleActions::init()
{
    agent->reset();
    table = new DataClassController;
    table->init();
    controller = new UpsScreenTestController(table, adapter);
}

// The controller was given a pointer to the table, so it is deleted before the table. The adapter
// it was also given stays connected for the next row.
void tst_ScheduleActions::cleanup()
{
    delete controller;
    delete table;
}

// Packs the call as a screen would: the screen becomes the event's target, the data its value, and
// the event travels as a variant inside the payload. The payload lives on this stack frame, and
// the tests read the agent's requests and the controller's view right after the return, so the
// action has to be complete by then.
bool tst_ScheduleActions::run(const char *action, const QString &data, const char *screen,
                              UpsScreenTestController *through)
{
    EventData event;
    event.target = QLatin1String(screen);
    event.value = data;
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), AppEventNames::EVT_ID_RUN,
                                                   &payload, QLatin1String("tst"),
                                                   through ? through : controller);
}

// Looks up the table entry first and the command inside it second. The result is null if either
// name is unknown; otherwise it points into the row's table and is valid until cleanup().
CommandClass *tst_ScheduleActions::command(const char *entry, const char *name)
{
    DataClass *found = table->dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

// Fills the editor in the two places where the screen keeps it: the settings go to the entry for
// the set request, the five date and time numbers to a local entry. The numbers are stored
// unchecked, so an impossible date reaches the check action as it was typed.
void tst_ScheduleActions::enter(const Entry &entry)
{
    CommandClass *set = command("DATA_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE");
    CommandClass *parts = command("DATA_LOCAL_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE_LOCALDATA");
    QVERIFY(set && parts);
    // These values come back in the expected requests. A weekly entry with start-up after 5
    // minutes gives 0,0,2,5 before the time and 1,5,"2017-08-01" after it. The weekday 5 is set
    // for repeat 2 alone; the other modes send 0.
    const QVariantMap values{
        {"ITEM_SCHEDULE_REGISTER_SET_NUMBER", 0},
        {"ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM", 0},
        {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING", entry.repeat},
        {"ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY", entry.repeat == 2 ? 5 : 0},
        {"ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION", entry.startup},
        {"ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE", entry.minutes},
        {"ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING", "2017-08-01"}};
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        set->itemMap[it.key()] = it.value();
    const int numbers[] = {entry.year, entry.month, entry.day, entry.hour, entry.minute};
    // Paired by index with the numbers above, so both arrays must keep the same order. Each name
    // completes the item key in the loop below.
    const char *names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
    for (int i = 0; i < 5; ++i)
        parts->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_") +
                       QLatin1String(names[i])] = numbers[i];
}

// ---- warning time -----------------------------------------------------------

void tst_ScheduleActions::warningTimeDisplay_data()
{
    // The data is read as a number. 0 or text that is no number, such as "" or "abc", asks for the
    // current value; any other number, even -5, asks for the default one.
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("defaultReply");
    const QString current = QStringLiteral("SchedulerComponent GET_SCHEDULE_SHUTWARN");
    const QString byDefault = QStringLiteral("SchedulerComponent GET_SCHEDULE_DEFAULT_SHUTWARN");
    // The first braces hold the result and the second the value, so this reply means accepted,
    // 300.
    const QString accepted = QStringLiteral("RES_GET_SCHEDULE_DEFAULT_SHUTWARN{0}{300}");
    QTest::newRow("menu") << "" << current << 120 << accepted;
    QTest::newRow("after apply or cancel") << "0" << current << 120 << accepted;
    QTest::newRow("not a number") << "abc" << current << 120 << accepted;
    QTest::newRow("Initial Value") << "1" << byDefault << 300 << accepted;
    QTest::newRow("negative number") << "-5" << byDefault << 300 << accepted;
    // A refused default read leaves the shown value as it was.
    QTest::newRow("default refused")
        << "1" << byDefault << 45 << "RES_GET_SCHEDULE_DEFAULT_SHUTWARN{-1}{0}";
}

void tst_ScheduleActions::warningTimeDisplay()
{
    QFETCH(QString, data);
    QFETCH(QString, request);
    QFETCH(int, shown);
    QFETCH(QString, defaultReply);
    // Both requests have a reply ready, with different values: 120 for the current one, 300 for
    // the default. A wrong choice therefore shows up in the displayed value as well as in the
    // request.
    agent->reset({{"GET_SCHEDULE_SHUTWARN", "RES_GET_SCHEDULE_SHUTWARN{0}{120}"},
                  {"GET_SCHEDULE_DEFAULT_SHUTWARN", defaultReply.toStdString()}});
    // 45 is in neither reply. If it is still there after the action, the item was not written,
    // which is what the refused default read has to show.
    command("DATA_ID_GET_SCHEDULE_SHUTWARN", "GET_SCHEDULE_SHUTWARN")
        ->itemMap[QStringLiteral("ITEM_SCHEDULE_SETTING_GET_SHUTWARN")] = 45;
    run("ACT_SCHEDULE_SETTING_DSP", data, "SCREEN_ID_SCHEDULE_SETTING");
    // The whole list is compared, so a second request, for example for the current value after a
    // refused default, would fail the row.
    QCOMPARE(agent->taken(), QStringList{request});
    QCOMPARE(controller->view, QStringList{"CHANGE SCREEN_ID_SCHEDULE_SETTING"});
    QCOMPARE(command("DATA_ID_GET_SCHEDULE_SHUTWARN", "GET_SCHEDULE_SHUTWARN")
                 ->itemMap.value(QStringLiteral("ITEM_SCHEDULE_SETTING_GET_SHUTWARN"))
                 .toInt(),
             shown);
}

void tst_ScheduleActions::warningTimeApplyAndCancel_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("setReply");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<bool>("result");
    const QString set = QStringLiteral("SchedulerComponent SET_SCHEDULE_SHUTWARN(90)");
    const QString get = QStringLiteral("SchedulerComponent GET_SCHEDULE_SHUTWARN");
    // After the set the value is read again, so the screen shows what the agent holds and not what
    // was typed. On success the toast comes after the screen change; on a refusal the popup comes
    // before it.
    QTest::newRow("apply accepted")
        << "ACT_SCHEDULE_SETTING_APPLY"
        << "RES_SET_SCHEDULE_SHUTWARN{0}" << QStringList{set, get}
        << QStringList{"CHANGE SCREEN_ID_SCHEDULE_SETTING", "TOAST 0"} << true;
    // The agent keeps its value; the screen shows that one and no success.
    QTest::newRow("apply refused")
        << "ACT_SCHEDULE_SETTING_APPLY"
        << "RES_SET_SCHEDULE_SHUTWARN{-1}" << QStringList{set, get}
        << QStringList{"ERRORPOPUP 999", "CHANGE SCREEN_ID_SCHEDULE_SETTING"} << false;
    // Cancel sends no set request. It reads the agent's value again, which replaces whatever was
    // typed, and still counts as a success.
    QTest::newRow("cancel") << "ACT_SCHEDULE_SETTING_CANCEL"
                            << "" << QStringList{get}
                            << QStringList{"CHANGE SCREEN_ID_SCHEDULE_SETTING", "TOAST 1"} << true;
}

void tst_ScheduleActions::warningTimeApplyAndCancel()
{
    QFETCH(QString, action);
    QFETCH(QString, setReply);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    QFETCH(bool, result);
    agent->reset({{"GET_SCHEDULE_SHUTWARN", "RES_GET_SCHEDULE_SHUTWARN{0}{120}"},
                  {"SET_SCHEDULE_SHUTWARN", setReply.toStdString()}});
    // The typed value is 90 while the agent goes on answering 120, so the two cannot be confused
    // in the last comparison.
    command("DATA_ID_SET_SCHEDULE_SHUTWARN", "SET_SCHEDULE_SHUTWARN")
        ->itemMap[QStringLiteral("ITEM_SCHEDULE_SETTING_SET_SHUTWARN")] = 90;
    QCOMPARE(run(action.toLatin1().constData(), QString(), "SCREEN_ID_SCHEDULE_SETTING"), result);
    QCOMPARE(agent->taken(), requests);
    QCOMPARE(controller->view, view);
    // 120 in all three rows, even after an accepted set of 90: the shown value comes from the read
    // that follows and is not copied from the input.
    QCOMPARE(command("DATA_ID_GET_SCHEDULE_SHUTWARN", "GET_SCHEDULE_SHUTWARN")
                 ->itemMap.value(QStringLiteral("ITEM_SCHEDULE_SETTING_GET_SHUTWARN"))
                 .toInt(),
             120);
}

// ---- schedule list and editor ----------------------------------------------

void tst_ScheduleActions::listDisplay()
{
    // After the result comes one pair of braces per schedule. The fields used below are the number
    // first, the stop time fifth, the start-up minutes seventh and the exception dates last.
    agent->reset(
        {{"GET_SCHEDULE_LIST", "RES_GET_SCHEDULE_LIST{0}{3,0,0,0,2017-07-01 06:30,1,1500,\"\"}"
                               "{10,1,3,0,2017-07-05 22:00,0,0,\"2017-08-05\"}"}});
    run("ACT_SCHEDULE_REGISTER_DSP", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(agent->taken(), QStringList{"SchedulerComponent GET_SCHEDULE_LIST"});
    QCOMPARE(controller->view, QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER"});
    ScheduleDataModel model(table);
    model.updateData();
    QCOMPARE(model.size(), 2);
    // Schedule 10 is the first row of the table although the reply lists it second, so the model's
    // order is not the order of the reply.
    QCOMPARE(model.get(0).toMap().value("id").toInt(), 10);
    QCOMPARE(model.get(0).toMap().value("exceptionSetting").toString(),
             QStringLiteral("2017-08-05"));
    // The start-up is shown as a duration and does not wrap at a day: 1500 minutes are 25 hours
    // and 0 minutes. The stop below is shown as a time of day.
    QCOMPARE(model.get(1).toMap().value("startupTime").toString(), QStringLiteral("25:00"));
    QCOMPARE(model.get(1).toMap().value("stopTime").toString(), QStringLiteral("06:30"));

    // An agent without schedules: an empty table.
    agent->reset({{"GET_SCHEDULE_LIST", "RES_GET_SCHEDULE_LIST{0}"}});
    run("ACT_SCHEDULE_REGISTER_DSP", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    // The same model is updated again on purpose: its two old rows have to go when the new reply
    // brings none.
    model.updateData();
    QCOMPARE(model.size(), 0);
}

void tst_ScheduleActions::editorPresets_data()
{
    // The clock is the console's time during the action. The stored text is the schedule that
    // follows the accepted result, or "-" for a refused read. The preset lists year, month, day,
    // hour and minute as the editor shows them afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<QList<int>>("preset");
    const QStringList shown{"CHANGE SCREEN_ID_SCHEDULE_REGISTER",
                            "REFLECT SCREEN_ID_SCHEDULE_REGISTER"};
    const QStringList get{"SchedulerComponent GET_SCHEDULE(4)"};
    QTest::newRow("new drops the seconds")
        << "ACT_SCHEDULE_REGISTER_NEW"
        << "" << QDateTime(QDate(2018, 1, 2), QTime(9, 5, 59)) << "" << QStringList{}
        << QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER"} << QList<int>{2018, 1, 2, 9, 5};
    // The date comes from the clock and the time from the stored schedule: 2017-03-01 22:30 opened
    // on 15 June gives 2017, 6, 15, 22, 30. The clock's own 08:00 must not appear.
    QTest::newRow("weekly shows today")
        << "ACT_SCHEDULE_REGISTER_MODIFY"
        << "4" << QDateTime(QDate(2017, 6, 15), QTime(8, 0))
        << "{4,0,2,5,2017-03-01 22:30,0,0,\"\"}" << get << shown << QList<int>{2017, 6, 15, 22, 30};
    QTest::newRow("daily shows today")
        << "ACT_SCHEDULE_REGISTER_MODIFY"
        << "4" << QDateTime(QDate(2017, 6, 15), QTime(8, 0))
        << "{4,0,1,0,2017-03-01 22:30,0,0,\"\"}" << get << shown << QList<int>{2017, 6, 15, 22, 30};
    // Repeat 3 needs its stored day, so the date is left at 2017-03-01 and today is not put in its
    // place.
    QTest::newRow("monthly keeps its date")
        << "ACT_SCHEDULE_REGISTER_MODIFY"
        << "4" << QDateTime(QDate(2017, 6, 15), QTime(8, 0))
        << "{4,0,3,0,2017-03-01 22:30,0,0,\"\"}" << get << shown << QList<int>{2017, 3, 1, 22, 30};
    // Schedule 0 may exist: a malformed number loads nothing.
    QTest::newRow("modify with no number")
        << "ACT_SCHEDULE_REGISTER_MODIFY"
        << "x4" << QDateTime(QDate(2017, 6, 15), QTime(8, 0)) << "" << QStringList{}
        << QStringList{} << QList<int>{7, 7, 7, 7, 7};
    // A schedule that has gone meanwhile is not edited with stale values.
    QTest::newRow("modify refused")
        << "ACT_SCHEDULE_REGISTER_MODIFY"
        << "4" << QDateTime(QDate(2017, 6, 15), QTime(8, 0)) << "-" << get
        << QStringList{"ERRORPOPUP 999"} << QList<int>{7, 7, 7, 7, 7};
}

void tst_ScheduleActions::editorPresets()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QDateTime, clock);
    QFETCH(QString, stored);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    QFETCH(QList<int>, preset);
    // The lambda copies the row's time, because the clock source must not depend on a local
    // variable of this function.
    ConsoleClock::setSource([clock] { return clock; });
    // The refused reply still carries a complete, readable schedule. The preset may stay untouched
    // only because of the result -1, not because there was nothing to read.
    agent->reset({{"GET_SCHEDULE", stored == QLatin1String("-")
                                       ? std::string("RES_GET_SCHEDULE{-1}{4,0,2,5,2017-03-01 "
                                                     "22:30,0,0,\"\"}")
                                       : "RES_GET_SCHEDULE{0}" + stored.toStdString()}});
    CommandClass *editor = command("DATA_LOCAL_ID_GET_SCHEDULE_REGISTER", "GET_SCHEDULE_LOCALDATA");
    const char *names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
    // No row's loaded preset consists of five sevens, so finding them again proves that the action
    // wrote nothing to the editor.
    for (const char *name : names)
        editor->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_") +
                        QLatin1String(name)] = 7;
    run(action.toLatin1().constData(), data, "SCREEN_ID_SCHEDULE_REGISTER");
    // The fixed time is put back before the first comparison. A failing QCOMPARE returns from the
    // function at once, and the row's clock would then stay in force for the tests that follow.
    ConsoleClock::setSource(
        [] { return QDateTime(QDate(2017, 6, 15), QTime(10, 20, 33), Qt::LocalTime); });
    QCOMPARE(agent->taken(), requests);
    QCOMPARE(controller->view, view);
    QList<int> shown;
    for (const char *name : names)
        shown << editor->itemMap
                     .value(QStringLiteral("ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_") +
                            QLatin1String(name))
                     .toInt();
    QCOMPARE(shown, preset);
}

void tst_ScheduleActions::checkBeforeAnyRequest_data()
{
    // Either the popup or the expected request is filled. A popup means that the entry was refused
    // on the console and nothing was sent: 14 for an impossible date or time, 12 for a start-up
    // after 0 minutes.
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("checked");
    QTest::newRow("29 February 2017") << Entry{0, 2017, 2, 29, 6, 30, false, 0} << "14"
                                      << "";
    QTest::newRow("monthly on 31 April") << Entry{3, 2017, 4, 31, 6, 30, false, 0} << "14"
                                         << "";
    QTest::newRow("month 13") << Entry{0, 2017, 13, 1, 6, 30, false, 0} << "14"
                              << "";
    QTest::newRow("negative day") << Entry{0, 2017, 7, -1, 6, 30, false, 0} << "14"
                                  << "";
    // The time is checked in all four repeat modes, unlike the date, which counts for once and
    // monthly only. The number in the row name keeps the names distinct.
    for (int repeat = 0; repeat < 4; ++repeat) {
        QTest::addRow("hour 24, repeat %d", repeat)
            << Entry{repeat, 2017, 7, 1, 24, 0, false, 0} << "14"
            << "";
        QTest::addRow("minute 60, repeat %d", repeat)
            << Entry{repeat, 2017, 7, 1, 6, 60, false, 0} << "14"
            << "";
    }
    QTest::newRow("start-up after 0 minutes") << Entry{0, 2017, 7, 1, 6, 30, true, 0} << "12"
                                              << "";
    // Only the entered time counts for a daily or weekly schedule: today at 06:30.
    QTest::newRow("daily with an impossible date")
        << Entry{1, 2017, 2, 30, 6, 30, false, 0} << ""
        << "SchedulerComponent CHECK_SCHEDULE(0,0,1,0,2017-06-15 06:30,0,0,\"2017-08-01\")";
    QTest::newRow("weekly with an impossible date")
        << Entry{2, 2017, 2, 30, 23, 59, true, 5} << ""
        << "SchedulerComponent CHECK_SCHEDULE(0,0,2,5,2017-06-15 23:59,1,5,\"2017-08-01\")";
    // The minutes are judged only when a start-up is wanted, so the 0 that is refused with popup
    // 12 above passes here.
    QTest::newRow("no start-up, 0 minutes")
        << Entry{0, 2017, 7, 1, 6, 30, false, 0} << ""
        << "SchedulerComponent CHECK_SCHEDULE(0,0,0,0,2017-07-01 06:30,0,0,\"2017-08-01\")";
}

void tst_ScheduleActions::checkBeforeAnyRequest()
{
    QFETCH(Entry, entry);
    QFETCH(QString, popup);
    QFETCH(QString, checked);
    // The answer -2 leads to a question to the user, so an entry that passes ends after a single
    // request. With 0 the action would go on to register the schedule and read the list.
    agent->reset({{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{-2}"}});
    enter(entry);
    run("ACT_SCHEDULE_REGISTER_CHECK", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    if (!popup.isEmpty()) {
        QCOMPARE(controller->view, QStringList{"ERRORPOPUP " + popup});
        // The popup alone is not enough: the empty list shows that the refused entry never reached
        // the agent.
        QCOMPARE(agent->taken(), QStringList());
    } else {
        QCOMPARE(agent->taken(), QStringList{checked});
        QCOMPARE(controller->view, QStringList{"CONFIRM SCREEN_ID_SCHEDULE_REGISTER"});
    }
    // The check entry mirrors the confirmed editor either way.
    const CommandClass *check = command("DATA_ID_CHECK_SCHEDULE_REGISTER", "CHECK_SCHEDULE");
    QCOMPARE(check->itemMap.value("ITEM_SCHEDULE_REGISTER_CHECK_REPETITION_SETTING").toInt(),
             entry.repeat);
    QCOMPARE(check->itemMap.value("ITEM_SCHEDULE_REGISTER_CHECK_ENABLE_SCHEDULE_OPERATION").toInt(),
             entry.startup ? 1 : 0);
}

void tst_ScheduleActions::checkAnswers_data()
{
    // Holds just the answers that matter to the row. The rows expect requests without an entry
    // here, such as SET_SCHEDULE in the first one, to be accepted by the agent.
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");
    // What the page is told: true closes the editor.
    QTest::addColumn<bool>("closes");
    // Check and registration must carry the same arguments, all of them from ONCE, so what is
    // registered is exactly what was checked.
    const QString check = QStringLiteral(
        "SchedulerComponent CHECK_SCHEDULE(0,0,0,0,2017-07-01 06:30,1,15,\"2017-08-01\")");
    const QString set = QStringLiteral(
        "SchedulerComponent SET_SCHEDULE(0,0,0,0,2017-07-01 06:30,1,15,\"2017-08-01\")");
    const QString list = QStringLiteral("SchedulerComponent GET_SCHEDULE_LIST");
    QTest::newRow("0 registers") << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{0}"}}
                                 << QStringList{check, set, list}
                                 << QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 0",
                                                "CONFIRM_OK "}
                                 << true;
    QTest::newRow("-1 more than 50") << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{-1}"}}
                                     << QStringList{check} << QStringList{"ERRORPOPUP 13"} << false;
    // With -2 and -3 the user decides: no registration is sent yet, and the editor stays open
    // behind the question. The registration after a yes is a separate action, covered by
    // applyDeleteCancel().
    QTest::newRow("-2 same time") << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{-2}"}}
                                  << QStringList{check}
                                  << QStringList{"CONFIRM SCREEN_ID_SCHEDULE_REGISTER"} << false;
    QTest::newRow("-3 collision") << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{-3}"}}
                                  << QStringList{check}
                                  << QStringList{"CONFIRM SCREEN_ID_SCHEDULE_REGISTER"} << false;
    // The agent would refuse the registration too: told here, nothing sent.
    QTest::newRow("-4 more than 30 exception dates")
        << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{-4}"}} << QStringList{check}
        << QStringList{"ERRORPOPUP 15"} << false;
    // A refused registration is reported, the list shows the agent's state.
    QTest::newRow("registration refused, store full")
        << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{0}"},
                   {"SET_SCHEDULE", "RES_SET_SCHEDULE{-1}"}}
        << QStringList{check, set, list}
        << QStringList{"ERRORPOPUP 13", "CHANGE SCREEN_ID_SCHEDULE_REGISTER", "CONFIRM_OK "}
        << true;
    // The editor closes even though the registration failed. The result says whether the page is
    // done with the entry, not whether the agent accepted it; the popup, which comes before the
    // screen change, tells the user about the failure.
    QTest::newRow("registration refused, not saved")
        << Replies{{"CHECK_SCHEDULE", "RES_CHECK_SCHEDULE{0}"},
                   {"SET_SCHEDULE", "RES_SET_SCHEDULE{-5}"}}
        << QStringList{check, set, list}
        << QStringList{"ERRORPOPUP 16", "CHANGE SCREEN_ID_SCHEDULE_REGISTER", "CONFIRM_OK "}
        << true;
}

void tst_ScheduleActions::checkAnswers()
{
    QFETCH(Replies, replies);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    QFETCH(bool, closes);
    agent->reset(replies);
    enter(ONCE);
    // An overlap keeps the editor filled for the question's Cancel.
    QCOMPARE(run("ACT_SCHEDULE_REGISTER_CHECK", QString(), "SCREEN_ID_SCHEDULE_REGISTER"), closes);
    QCOMPARE(agent->taken(), requests);
    QCOMPARE(controller->view, view);
}

void tst_ScheduleActions::applyDeleteCancel_data()
{
    // Whatever the agent answers to a set or an erase, the list is read afterwards, so the table
    // shows the agent's state. Success ends with a toast, 0 for apply and 2 for delete; a refusal
    // puts a popup before the screen change.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("view");
    const QString list = QStringLiteral("SchedulerComponent GET_SCHEDULE_LIST");
    const QStringList shown{"CHANGE SCREEN_ID_SCHEDULE_REGISTER"};
    // After the collision question: a daily schedule runs from today.
    QTest::newRow("apply daily")
        << "ACT_SCHEDULE_REGISTER_APPLY"
        << "" << Replies{}
        << QStringList{"SchedulerComponent SET_SCHEDULE(0,0,1,0,2017-06-15 23:59,1,15,"
                       "\"2017-08-01\")",
                       list}
        << QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 0"};
    // Apply sends no check of its own, so a limit can first be reported by the registration. Its
    // -4 gives popup 15, the same as -4 from the check.
    QTest::newRow("apply refused, exception dates")
        << "ACT_SCHEDULE_REGISTER_APPLY"
        << "" << Replies{{"SET_SCHEDULE", "RES_SET_SCHEDULE{-4}"}}
        << QStringList{"SchedulerComponent SET_SCHEDULE(0,0,1,0,2017-06-15 23:59,1,15,"
                       "\"2017-08-01\")",
                       list}
        << QStringList{"ERRORPOPUP 15", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"};
    // The agent took the change but could not save it: said as such.
    QTest::newRow("delete not saved")
        << "ACT_SCHEDULE_REGISTER_DELETE"
        << "4" << Replies{{"ERASE_SCHEDULE", "RES_ERASE_SCHEDULE{-7}"}}
        << QStringList{"SchedulerComponent ERASE_SCHEDULE(4)", list}
        << QStringList{"ERRORPOPUP 16", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"};
    QTest::newRow("delete") << "ACT_SCHEDULE_REGISTER_DELETE"
                            << "4" << Replies{}
                            << QStringList{"SchedulerComponent ERASE_SCHEDULE(4)", list}
                            << QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 2"};
    // The erase's -1 is its failed write.
    QTest::newRow("delete refused")
        << "ACT_SCHEDULE_REGISTER_DELETE"
        << "4" << Replies{{"ERASE_SCHEDULE", "RES_ERASE_SCHEDULE{-1}"}}
        << QStringList{"SchedulerComponent ERASE_SCHEDULE(4)", list}
        << QStringList{"ERRORPOPUP 16", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"};
    // A result outside the erase's known failures gets the general popup 999, while -1 and -7 give
    // 16. The meaning of a code depends on the request: -1 from SET_SCHEDULE gives 13.
    QTest::newRow("delete answered unreadably")
        << "ACT_SCHEDULE_REGISTER_DELETE"
        << "4" << Replies{{"ERASE_SCHEDULE", "RES_ERASE_SCHEDULE{-3}"}}
        << QStringList{"SchedulerComponent ERASE_SCHEDULE(4)", list}
        << QStringList{"ERRORPOPUP 999", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"};
    // An empty number must not be taken for schedule 0, which may exist. Nothing is sent and the
    // view does not change at all.
    QTest::newRow("delete with no number") << "ACT_SCHEDULE_REGISTER_DELETE"
                                           << "" << Replies{} << QStringList{} << QStringList{};
    QTest::newRow("cancel") << "ACT_SCHEDULE_REGISTER_CANCEL"
                            << "" << Replies{} << QStringList{list}
                            << QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 1"};
}

void tst_ScheduleActions::applyDeleteCancel()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(Replies, replies);
    QFETCH(QStringList, requests);
    QFETCH(QStringList, view);
    agent->reset(replies);
    // A daily entry on 30 February at 23:59: the date has to be replaced by 2017-06-15 and the
    // time kept. It is filled in for the delete and cancel rows too, whose requests must show
    // nothing of it.
    enter(Entry{1, 2017, 2, 30, 23, 59, true, 15});
    run(action.toLatin1().constData(), data, "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(agent->taken(), requests);
    QCOMPARE(controller->view, view);
}

// ---- calendar ---------------------------------------------------------------

void tst_ScheduleActions::calendarMonth_data()
{
    // The range starts seven days before the given date and ends one month after it. For
    // 2017-02-01 that is 2017-01-25 to 2017-03-01.
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("request");
    // A week before the 1st, for the start-ups of stops shortly before it.
    QTest::newRow("February") << "2017-02-01"
                              << "SchedulerComponent SEARCH_SCHEDULE(2017-01-25 00:00,"
                                 "2017-03-01 00:00)";
    // One month after 31 January would be 31 February, so the end becomes the 28th. The start is
    // still plain day arithmetic: 31 minus 7 is 24.
    QTest::newRow("from the 31st the end is held at the month's last day")
        << "2017-01-31"
        << "SchedulerComponent SEARCH_SCHEDULE(2017-01-24 00:00,2017-02-28 00:00)";
    // The end crosses into the next year here, and in the January row below the start falls in the
    // year before.
    QTest::newRow("December") << "2017-12-01"
                              << "SchedulerComponent SEARCH_SCHEDULE(2017-11-24 00:00,"
                                 "2018-01-01 00:00)";
    QTest::newRow("January") << "2018-01-01"
                             << "SchedulerComponent SEARCH_SCHEDULE(2017-12-25 00:00,"
                                "2018-02-01 00:00)";
}

void tst_ScheduleActions::calendarMonth()
{
    QFETCH(QString, month);
    QFETCH(QString, request);
    // The first schedule stops at 22:00 on 31 December and starts up 150 minutes later, at 00:30
    // on 1 January, so its two marks lie in different years. The second has no start-up and gives
    // a single mark.
    agent->reset({{"SEARCH_SCHEDULE", "RES_SEARCH_SCHEDULE{0}{2,0,2017-12-31 22:00,1,150}"
                                      "{5,1,2018-01-10 12:00,0,0}"}});
    ScheduleCalendarDataModel model(table);
    run("ACT_SCHEDULE_REGISTER_CALENDAR_DSP", month, "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(agent->taken(), QStringList{request});
    QCOMPARE(controller->view, QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER"});
    model.updateData();
    QStringList marks;
    // The model offers dates, times and kinds as parallel lists, joined here by row. A stop
    // carries the second field of its reply, 0 or 1 here, and a start-up carries 2.
    for (int row = 0; row < model.rowCount(); ++row)
        marks << model.convertDateQList().at(row).toString() + QLatin1Char(' ') +
                     model.convertTimeQList().at(row).toString() + QLatin1Char(' ') +
                     model.convertOperateQList().at(row).toString();
    // The same reply seen from January drops December's stop but keeps its start-up.
    const QStringList expected =
        month == QLatin1String("2018-01-01")
            ? QStringList{"2018-01-01 00:30 2", "2018-01-10 12:00 1"}
            : QStringList{"2017-12-31 22:00 0", "2018-01-01 00:30 2", "2018-01-10 12:00 1"};
    // The order counts as well: the marks are expected by time, with the start-up at 00:30 between
    // the two stops.
    QCOMPARE(marks, expected);
}

// ---- transport --------------------------------------------------------------

void tst_ScheduleActions::lostConnection_data()
{
    // Every row is an action that needs the agent. Delete and modify therefore get a valid number,
    // because without one they would end before any request and never notice the connection.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("screen");
    const char *list = "SCREEN_ID_SCHEDULE_REGISTER";
    const char *setting = "SCREEN_ID_SCHEDULE_SETTING";
    QTest::newRow("check") << "ACT_SCHEDULE_REGISTER_CHECK"
                           << "" << list;
    QTest::newRow("apply") << "ACT_SCHEDULE_REGISTER_APPLY"
                           << "" << list;
    QTest::newRow("delete") << "ACT_SCHEDULE_REGISTER_DELETE"
                            << "4" << list;
    QTest::newRow("modify") << "ACT_SCHEDULE_REGISTER_MODIFY"
                            << "4" << list;
    QTest::newRow("list") << "ACT_SCHEDULE_REGISTER_DSP"
                          << "" << list;
    QTest::newRow("calendar") << "ACT_SCHEDULE_REGISTER_CALENDAR_DSP"
                              << "2017-02-01" << list;
    QTest::newRow("warning time") << "ACT_SCHEDULE_SETTING_DSP"
                                  << "" << setting;
    QTest::newRow("warning time apply") << "ACT_SCHEDULE_SETTING_APPLY"
                                        << "" << setting;
}

void tst_ScheduleActions::lostConnection()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QString, screen);
    // This adapter is never connected. It is declared before the controller that points to it, so
    // it is destroyed after that controller.
    ExternalCommClientAdpter unconnected;
    UpsScreenTestController cut(table, &unconnected);
    // The entry has to be valid, or the check row would stop at the console's own popup and not
    // reach the transport.
    enter(ONCE);
    QVERIFY(!run(action.toLatin1().constData(), data, screen.toLatin1().constData(), &cut));
    // A lost connection is told apart from a refusal: it has its own popup, 22, and leads to the
    // agent list instead of back to the schedule screen.
    QCOMPARE(cut.view, QStringList({"ERRORPOPUP 22", "CHANGE SCREEN_ID_AGENT_LIST"}));
    // The shared agent is still connected to the other adapter, so an empty list shows that no
    // request took that way round.
    QCOMPARE(agent->taken(), QStringList());
}

// Provides a main() with a core application and its event loop, so the test runs without a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_ScheduleActions)
#include "tst_scheduleactions.moc"
