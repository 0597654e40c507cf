// The schedule screens' actions against the real agent over its local socket
// and the console's own request adapter: a schedule confirmed in the editor is
// checked and registered, stored in the agent's scheduler.ini, listed and
// shown on the calendar, loaded for a change and deleted; the agent's refusals
// (too many exception dates, a warning time out of range) are shown as errors.

#include "AbstractAppData.h"
#include "AgentFixture.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "ExternalCommClientAdpter.h"
#include "ExternalCommunicationDataClass.h"
#include "LocalIpcNames.h"
#include "RecordMetaTypes.h"
#include "UpsScreenTestController.h"
#include "schedule/ScheduleCalendarDataModel.h"
#include "schedule/ScheduleDataModel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

// Each test fills input items in the shared table m_table, and run() sends an action to the
// controller, which was built on that table and on the adapter connected to the agent. What the
// controller showed is read back from its view list, while the outcome is read from the table,
// from the screens' models or from scheduler.ini. initTestCase() has to start the agent, connect
// and log on before an action can work. The agent and the table live through all the tests, so the
// schedule test erases what it stores.
class tst_ScheduleActionsWithAgent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void scheduleIsStoredListedAndErased();
    void refusedExceptionDatesAreNotRegistered();
    void warningTimeAppliedOrRefused();

private:
    // Gives back the result of sendEventToController(). The tests ignore it and judge an action by
    // the controller's view list and by the stored data.
    bool run(const char *action, const QString &data, const char *screen);
    CommandClass *command(const char *entry, const char *name);
    // A monthly stop on `stop` with a start-up 30 minutes later.
    void enter(const QDateTime &stop, const QString &exceptions);
    QByteArray storedSchedules() const;
    int shownWarningTime();

    AgentFixture m_agent;
    DataClassController m_table;
    ExternalCommClientAdpter m_adapter;
    // Created only once the connection stands, and deleted in cleanupTestCase() while the table
    // and the adapter it points to still exist. It stays null if initTestCase() stops early, and
    // deleting null does nothing.
    UpsScreenTestController *m_controller = nullptr;
};

void tst_ScheduleActionsWithAgent::initTestCase()
{
    QVERIFY(m_agent.isValid());
    registerRecordMetaTypes();
    m_table.init();
    // The settings are written before startAgent(), so they are in place when the agent comes up.
    QVERIFY(m_agent.writeConsoleSettings(AgentFixture::freeTcpPort(),
                                         {{"IS_BLOCK_REMOTE_ACCESS", "1"}}));
    QVERIFY(m_agent.startAgent());
    // The macro runs the lambda again until it returns 0 or 20 seconds have passed, because the
    // agent may not be listening yet right after its start. A failed attempt disconnects first, so
    // the next one begins from a closed connection.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            const int result = m_adapter.connectToServer(QString(), 0, LOCAL_SOCK_SVR_NAME, 30000);
            if (result != 0)
                m_adapter.disconnectFromServer();
            return result;
        }(),
        0, 20000);
    // The controller keeps working on this same table and connection, so the logon below through
    // m_adapter also serves the actions sent later through the controller.
    m_controller = new UpsScreenTestController(&m_table, &m_adapter);

    // The default administrator logs on, as the login dialog sends it.
    DataClass *entry = m_table.dataClassMap.value(QStringLiteral("DATA_ID_LOGIN"));
    // This command belongs to the entry fetched above. Its items must be set before the entry is
    // wrapped for sending, as the request is built from the entry at that moment.
    CommandClass *login = command("DATA_ID_LOGIN", "LOGIN_AGENT");
    QVERIFY(login);
    login->itemMap[QStringLiteral("ITEM_LOGIN_ID")] = QStringLiteral("Admin");
    // The password travels as the 32 lower-case hex digits of its MD5 hash, not as typed.
    login->itemMap[QStringLiteral("ITEM_LOGIN_PASS")] =
        QString::fromLatin1(QCryptographicHash::hash("admin", QCryptographicHash::Md5).toHex());
    QList<QVariant> reply;
    // A return of 0 covers the exchange only. Whether the logon was accepted stands in the reply,
    // which is first written back into the table entry and then read from the command's result.
    QCOMPARE(m_adapter.dataToUIServer(
                 0, {QVariant::fromValue(ExternalCommunicationDataClass(*entry))}, reply),
             0);
    QCOMPARE(reply.size(), 1);
    reply.first().value<ExternalCommunicationDataClass>().convertToDataClass(entry);
    // The command is looked up anew, so the check does not depend on the earlier pointer outliving
    // the write-back.
    QCOMPARE(command("DATA_ID_LOGIN", "LOGIN_AGENT")->result.toInt(), 0);
}

void tst_ScheduleActionsWithAgent::cleanupTestCase()
{
    // Teardown runs against the set-up order: first the controller that uses the connection, then
    // the connection, then the agent.
    delete m_controller;
    m_adapter.disconnectFromServer();
    QCOMPARE(m_agent.stopAgent(), 0);
}

void tst_ScheduleActionsWithAgent::init()
{
    // Only the list of shown reactions is emptied. Table items and the agent's stored data carry
    // over from one test to the next, and a test with several actions clears the list itself
    // between them.
    m_controller->view.clear();
}

bool tst_ScheduleActionsWithAgent::run(const char *action, const QString &data, const char *screen)
{
    EventData event;
    event.target = QLatin1String(screen);
    event.value = data;
    // The payload is a local object passed by address, so it is valid only until the send returns.
    AbstractAppData payload(ConvertUtils().convToVariant(event));
    return AppEventTransmit::sendEventToController(QLatin1String(action), AppEventNames::EVT_ID_RUN,
                                                   &payload, QLatin1String("tst"), m_controller);
}

CommandClass *tst_ScheduleActionsWithAgent::command(const char *entry, const char *name)
{
    DataClass *found = m_table.dataClassMap.value(QLatin1String(entry));
    // An unknown entry and an unknown command both give null, since value() on a map of pointers
    // yields a null pointer for a missing key.
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

// Only fills the table; nothing reaches the agent until run() is called. The items stay there
// afterwards, so a second run() submits the same schedule again. A failing QVERIFY here leaves
// this helper, not the calling test.
void tst_ScheduleActionsWithAgent::enter(const QDateTime &stop, const QString &exceptions)
{
    CommandClass *set = command("DATA_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE");
    CommandClass *parts = command("DATA_LOCAL_ID_SET_SCHEDULE_REGISTER", "SET_SCHEDULE_LOCALDATA");
    QVERIFY(set && parts);
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_NUMBER")] = 0;
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM")] = 0;
    // Repetition 3 is the monthly one, and the list is expected to give the same 3 back as
    // "repeat".
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING")] = 3;
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY")] = 0;
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION")] = true;
    // Minutes after the stop: 03:15 plus 30 gives the start-up mark at 03:45 that the calendar is
    // checked for.
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE")] = 30;
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING")] = exceptions;
    // The stop time goes in as five separate numbers in the local entry. This array and the names
    // below are matched by position, so their order must agree: a stop on the 12th at 03:15 gives
    // DAY 12, HOUR 3 and MINUTE 15.
    const int numbers[] = {stop.date().year(), stop.date().month(), stop.date().day(),
                           stop.time().hour(), stop.time().minute()};
    const char *names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
    for (int i = 0; i < 5; ++i)
        parts->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_") +
                       QLatin1String(names[i])] = numbers[i];
}

// Reads the file afresh on each call and returns the whole first line that starts with
// SCHEDULE_DATA. A file that cannot be opened and a file without such a line both give an empty
// array, so two calls can be compared even before anything is stored.
QByteArray tst_ScheduleActionsWithAgent::storedSchedules() const
{
    QFile file(m_agent.iniDir() + QStringLiteral("/scheduler.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("SCHEDULE_DATA"))
            return line;
    }
    return QByteArray();
}

// Reads the value left in the table and sends nothing to the agent, so it tells what the last
// action put there for the screen.
int tst_ScheduleActionsWithAgent::shownWarningTime()
{
    return command("DATA_ID_GET_SCHEDULE_SHUTWARN", "GET_SCHEDULE_SHUTWARN")
        ->itemMap.value(QStringLiteral("ITEM_SCHEDULE_SETTING_GET_SHUTWARN"))
        .toInt();
}

void tst_ScheduleActionsWithAgent::scheduleIsStoredListedAndErased()
{
    // Well ahead, so the agent never runs it.
    const QDate day = QDate::currentDate().addYears(1);
    // The 12th exists in every month, so the date is valid whatever day the test runs on. The
    // exception one month later is again a 12th, a day on which the monthly stop would fall.
    const QDateTime stop(QDate(day.year(), day.month(), 12), QTime(3, 15));
    const QString exception = stop.date().addMonths(1).toString(Qt::ISODate);
    enter(stop, exception);
    run("ACT_SCHEDULE_REGISTER_CHECK", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view,
             QStringList({"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 0", "CONFIRM_OK "}));
    // Kept as raw bytes, so the colliding attempt further down can be shown to have changed
    // nothing at all.
    const QByteArray stored = storedSchedules();
    QVERIFY2(stored.contains(stop.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toLatin1()),
             stored.constData());
    QVERIFY2(stored.contains(exception.toLatin1()), stored.constData());

    // Listed back as the list screen shows it.
    ScheduleDataModel list(&m_table);
    list.updateData();
    // Counts on no other schedule being stored when this test starts.
    QCOMPARE(list.size(), 1);
    const QVariantMap row = list.get(0).toMap();
    QCOMPARE(row.value("stopDay").toString(), stop.date().toString(Qt::ISODate));
    QCOMPARE(row.value("stopTime").toString(), QStringLiteral("03:15"));
    QCOMPARE(row.value("repeat").toInt(), 3);
    QCOMPARE(row.value("startupTime").toString(), QStringLiteral("00:30"));
    QCOMPARE(row.value("exceptionSetting").toString(), exception);
    // The id from the list is what the modify and delete actions take as their data.
    const QString id = row.value("id").toString();

    // The same time again collides: the user is asked, nothing is stored.
    m_controller->view.clear();
    run("ACT_SCHEDULE_REGISTER_CHECK", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view, QStringList{"CONFIRM SCREEN_ID_SCHEDULE_REGISTER"});
    QCOMPARE(storedSchedules(), stored);

    // The calendar of that month marks the stop and the start-up.
    m_controller->view.clear();
    run("ACT_SCHEDULE_REGISTER_CALENDAR_DSP",
        QDate(stop.date().year(), stop.date().month(), 1).toString(Qt::ISODate),
        "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view, QStringList{"CHANGE SCREEN_ID_SCHEDULE_REGISTER"});
    ScheduleCalendarDataModel calendar(&m_table);
    calendar.updateData();
    QCOMPARE(QVariant(calendar.convertTimeQList()).toStringList(), QStringList({"03:15", "03:45"}));
    // The operations stand in the same order as the times above: 0 is the stop at 03:15 and 2 the
    // start-up at 03:45.
    QCOMPARE(calendar.convertOperateQList(), QVariantList({0, 2}));

    // Loaded into the editor for a change.
    m_controller->view.clear();
    run("ACT_SCHEDULE_REGISTER_MODIFY", id, "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view, QStringList({"CHANGE SCREEN_ID_SCHEDULE_REGISTER",
                                              "REFLECT SCREEN_ID_SCHEDULE_REGISTER"}));
    // The loaded values arrive in a GET entry of their own, apart from the SET items that enter()
    // filled, so the numbers checked here are not simply the test's own input.
    const CommandClass *editor =
        command("DATA_LOCAL_ID_GET_SCHEDULE_REGISTER", "GET_SCHEDULE_LOCALDATA");
    QCOMPARE(editor->itemMap.value("ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_DAY").toInt(),
             12);
    QCOMPARE(editor->itemMap.value("ITEM_SCHEDULE_REGISTER_GET_STOP_IMPLEMENTATION_HOUR").toInt(),
             3);

    m_controller->view.clear();
    run("ACT_SCHEDULE_REGISTER_DELETE", id, "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view, QStringList({"CHANGE SCREEN_ID_SCHEDULE_REGISTER", "TOAST 2"}));
    // Only the date is searched for. The exception date lies a month later and could not match it.
    QVERIFY(!storedSchedules().contains(stop.toString(QStringLiteral("yyyy-MM-dd")).toLatin1()));
    list.updateData();
    QCOMPARE(list.size(), 0);

    // Erasing it a second time is refused, and told as such: the erase's one
    // failure code (-1) is also its failed write's, so the console says the
    // settings could not be saved.
    m_controller->view.clear();
    run("ACT_SCHEDULE_REGISTER_DELETE", id, "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view,
             QStringList({"ERRORPOPUP 16", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"}));
}

void tst_ScheduleActionsWithAgent::refusedExceptionDatesAreNotRegistered()
{
    const QDate day = QDate::currentDate().addYears(1);
    QStringList dates;
    // Offsets 40 to 70 give 31 different dates, all after the month of the stop. The exception
    // date model reports itself full at 30, so this is one too many.
    for (int i = 0; i < 31; ++i)
        dates << day.addDays(40 + i).toString(Qt::ISODate);
    const QByteArray before = storedSchedules();
    enter(QDateTime(QDate(day.year(), day.month(), 20), QTime(4, 0)), dates.join(QLatin1Char(',')));
    run("ACT_SCHEDULE_REGISTER_CHECK", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view, QStringList{"ERRORPOPUP 15"});
    // Sent past the check, the agent refuses it too: no "Submitted".
    m_controller->view.clear();
    // The apply action does not go through the check action, so this run shows the agent's own
    // refusal. Unlike the check, it also brings the screen change after the error.
    run("ACT_SCHEDULE_REGISTER_APPLY", QString(), "SCREEN_ID_SCHEDULE_REGISTER");
    QCOMPARE(m_controller->view,
             QStringList({"ERRORPOPUP 15", "CHANGE SCREEN_ID_SCHEDULE_REGISTER"}));
    QCOMPARE(storedSchedules(), before);
}

void tst_ScheduleActionsWithAgent::warningTimeAppliedOrRefused()
{
    CommandClass *set = command("DATA_ID_SET_SCHEDULE_SHUTWARN", "SET_SCHEDULE_SHUTWARN");
    set->itemMap[QStringLiteral("ITEM_SCHEDULE_SETTING_SET_SHUTWARN")] = 90;
    run("ACT_SCHEDULE_SETTING_APPLY", QString(), "SCREEN_ID_SCHEDULE_SETTING");
    QCOMPARE(m_controller->view, QStringList({"CHANGE SCREEN_ID_SCHEDULE_SETTING", "TOAST 0"}));
    QCOMPARE(shownWarningTime(), 90);

    m_controller->view.clear();
    command("DATA_ID_SET_SCHEDULE_SHUTWARN", "SET_SCHEDULE_SHUTWARN")
        ->itemMap[QStringLiteral("ITEM_SCHEDULE_SETTING_SET_SHUTWARN")] = 601;
    run("ACT_SCHEDULE_SETTING_APPLY", QString(), "SCREEN_ID_SCHEDULE_SETTING");
    QCOMPARE(m_controller->view,
             QStringList({"ERRORPOPUP 999", "CHANGE SCREEN_ID_SCHEDULE_SETTING"}));
    // The refused 601 must not show up: the value is still the 90 accepted before.
    QCOMPARE(shownWarningTime(), 90);

    // "Initial Value" shows the agent's default without storing it.
    m_controller->view.clear();
    run("ACT_SCHEDULE_SETTING_DSP", QStringLiteral("1"), "SCREEN_ID_SCHEDULE_SETTING");
    const int byDefault = shownWarningTime();
    // The cancel check below proves something only if the default differs from the 90 applied
    // above.
    QVERIFY(byDefault != 90);
    run("ACT_SCHEDULE_SETTING_CANCEL", QString(), "SCREEN_ID_SCHEDULE_SETTING");
    // The list was not cleared between the two actions, so it holds the reactions to both in
    // order, ending with the toast of the cancel.
    QCOMPARE(m_controller->view, QStringList({"CHANGE SCREEN_ID_SCHEDULE_SETTING",
                                              "CHANGE SCREEN_ID_SCHEDULE_SETTING", "TOAST 1"}));
    QCOMPARE(shownWarningTime(), 90);
}

QTEST_GUILESS_MAIN(tst_ScheduleActionsWithAgent)
#include "tst_scheduleactionswithagent.moc"
