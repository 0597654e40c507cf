/*
 * Feeds sample replies to the converters and compares what they store with what is expected. Most
 * tests come in pairs: a _data slot calls addColumns() and then adds rows, and the slot of the
 * same name hands the shared registry to checkRow(). A row gives the command, the reply bytes,
 * whether the reply can be read, the expected result value, the single items and finally the
 * lists. The helpers at the top build those expected maps. The login password test stands apart:
 * it declares its own columns and calls convert() itself, because it needs a request that already
 * holds items.
 */
#include "ConverterTable.h"
#include "EscapeSequence.h"

#include <QDateTime>
#include <QtTest>

#include <string>

using namespace ConverterTable;

namespace {

// Turns a text into the form it has inside a reply. Callers add only the commas and braces around
// it, so the encoded text has to bring its own quotes.
QByteArray quoted(const std::string &text)
{
    return QByteArray::fromStdString(EscapeSequence::encode(text));
}

// Builds an expected date-time in local time with the seconds at zero: at(2024, 3, 5, 7, 9) stands
// for the reply text 2024-03-05 07:09.
QVariant at(int year, int month, int day, int hour, int minute)
{
    return QVariant(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// One expected row of the agent list. A row stands for a UPS, not for an agent, so an agent with
// two UPS appears twice with the same first four values. An agent without UPS still gets one row,
// with empty texts and -1 for the states.
QVariantMap agentRow(const QString &name, qint64 type, const QString &host, qint64 port,
                     const QString &ups, qint64 upsState, qint64 batteryState, const QString &com,
                     qint64 comState)
{
    return fields({{"STRUCT_AGENT_INFO_AGENT_NAME", text(name)},
                   {"STRUCT_AGENT_INFO_AGENT_TYPE", ll(type)},
                   {"STRUCT_AGENT_INFO_IPADDRESS", text(host)},
                   {"STRUCT_AGENT_INFO_PORT", ll(port)},
                   {"STRUCT_AGENT_INFO_UPS", text(ups)},
                   {"STRUCT_AGENT_INFO_UPS_STATE", ll(upsState)},
                   {"STRUCT_AGENT_INFO_BATTERY_STATE", ll(batteryState)},
                   {"STRUCT_AGENT_INFO_COM", text(com)},
                   {"STRUCT_AGENT_INFO_COM_STATE", ll(comState)}});
}

// The arguments follow the account list reply, where the rights come before the modifiable flag.
// The reply for a single account has these two the other way round.
QVariantMap accountRow(qint64 id, const QString &user, qint64 rights, qint64 modifiable)
{
    return fields({{"STRUCT_USER_ID", ll(id)},
                   {"STRUCT_USER_LOGIN_ID", text(user)},
                   {"STRUCT_USER_ACCESS_RIGHTS", ll(rights)},
                   {"STRUCT_USER_ACCESS_MODIFIBLE", ll(modifiable)}});
}

// The arguments follow the order of the fields in a schedule record. The date-time is passed as a
// QVariant so that a row can also expect an invalid one.
QVariantMap scheduleRow(qint64 id, qint64 operate, qint64 repeat, qint64 days, const QVariant &when,
                        qint64 boot, qint64 startup, const QString &exceptions)
{
    return fields({{"STRUCT_SCHEDULE_ID", ll(id)},
                   {"STRUCT_SCHEDULE_OPERATE", ll(operate)},
                   {"STRUCT_SCHEDULE_REPEAT", ll(repeat)},
                   {"STRUCT_SCHEDULE_REPETITION_DAY", ll(days)},
                   {"STRUCT_SCHEDULE_STOP_IMPLEMENT_DATETIME", when},
                   {"STRUCT_SCHEDULE_ENABLE_SCHEDULE_OPERATION", ll(boot)},
                   {"STRUCT_SCHEDULE_STARTUP_TIME", ll(startup)},
                   {"STRUCT_SCHEDULE_EXCEPTION_SETTING", text(exceptions)}});
}

// A run from the calendar search has five fields, with the date-time third. Its keys differ from
// those of scheduleRow, so the two helpers cannot stand in for each other.
QVariantMap runRow(qint64 id, qint64 operate, const QVariant &when, qint64 boot, qint64 minutes)
{
    return fields({{"STRUCT_SCHEDULE_CALENDAR_ID", ll(id)},
                   {"STRUCT_SCHEDULE_CALENDAR_OPERATE", ll(operate)},
                   {"STRUCT_SCHEDULE_CALENDAR_STOP_IMPLEMENT_DATETIME", when},
                   {"STRUCT_SCHEDULE_CALENDAR_STARTUP_ENABLED", ll(boot)},
                   {"STRUCT_SCHEDULE_CALENDAR_STARTUP_TIME", ll(minutes)}});
}

// The arguments follow the order of the UPS record: {"SN1Model","USB1","Model",0,0} is id, port,
// model, UPS state and battery state.
QVariantMap upsRow(const QString &id, const QString &port, const QString &model, qint64 state,
                   qint64 battery)
{
    return fields({{"STRUCT_UPS_ID", text(id)},
                   {"STRUCT_UPS_COMPORT", text(port)},
                   {"STRUCT_UPS_MODEL", text(model)},
                   {"STRUCT_UPS_STATE", ll(state)},
                   {"STRUCT_BATTERY_STATE", ll(battery)}});
}

// A map with one list in it. An empty list still leaves the key in the map, which is a different
// expectation from an empty map, where no list was stored at all.
QVariantMap list(const char *name, const QVariant &rowList)
{
    return fields({{name, rowList}});
}

// The order is that of the numbers in the reply, since numbered() pairs names and values by
// position. In the default reply 60 falls on the second name and 180 on the fifth. The reply has a
// thirteenth field, a quoted text, which has no item here.
const QStringList paramItems = {"ITEM_SHUTDOWN_PARAM_UPS_OUTPUT_SELECT",
                                "ITEM_SHUTDOWN_PARAM_WAIT_TIME",
                                "ITEM_SHUTDOWN_PARAM_START_DELAY_TIME",
                                "ITEM_SHUTDOWN_PARAM_EXCOMMAND_EXEC_TIME",
                                "ITEM_SHUTDOWN_PARAM_NECESSART_TIME",
                                "ITEM_SHUTDOWN_PARAM_OS_CLOSE_MODE",
                                "ITEM_SHUTDOWN_PARAM_VSERVER_CLOSE_MODE",
                                "ITEM_SHUTDOWN_PARAM_UPS_AUTO_STOP",
                                "ITEM_SHUTDOWN_PARAM_GUEST_OS_CLOSE_MODE",
                                "ITEM_SHUTDOWN_PARAM_OUTPUT_A",
                                "ITEM_SHUTDOWN_PARAM_OUTPUT_B",
                                "ITEM_SHUTDOWN_PARAM_OUTPUT_C"};

// Eighteen names in reply order. A name moved or inserted here shifts the expected value of every
// name behind it.
const QStringList optionItems = {"ITEM_SHUTDOWN_OPTION_EMERGENCY_SHUTDOWN",
                                 "ITEM_SHUTDOWN_OPTION_CANCEL_SHUTDOWN",
                                 "ITEM_SHUTDOWN_OPTION_COM_ERROR_SHUTDOWN",
                                 "ITEM_SHUTDOWN_OPTION_HARDWARE_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_OUTPUT_VOLTAGE_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_DC_BUS_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_OVERLOAD_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_OUTPUT_SHORT_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_BATTERY_OVERCHARGE_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_BATTERY_INSUFFICIENT_CHARGE_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_TEMP_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_FAN_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_TRANS_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_BATTERY_DETERIORATION",
                                 "ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_BATTERY_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_SELF_DIAGNOSIS_HARDWARE_ERROR",
                                 "ITEM_SHUTDOWN_OPTION_BYPASS",
                                 "ITEM_SHUTDOWN_OPTION_CONNECTING_CAPACITY_OVER"};

// Pairs names with values by position. QList::value() returns 0 past the end of the list, so a
// short list is filled up with zeros: optionItems with {1, 1} expects 1 for the first two options
// and 0 for the other sixteen.
QVariantMap numbered(const QStringList &names, const QList<qint64> &values)
{
    QVariantMap map;
    for (int i = 0; i < names.size(); ++i)
        map.insert(names[i], ll(values.value(i)));
    return map;
}

// 6003 bytes, with a quote, a backslash and a line feed in the middle. It shows that long texts
// are not cut and that escapes are still undone far into a field.
const std::string longText = std::string(3000, 'x') + "\"\\\n" + std::string(3000, 'y');

} // namespace

// Qt Test finds the rows for a slot by its name with _data appended, so the two have to be renamed
// together. The slot then runs once for each row.
class tst_ReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void sessionAndAgents_data();
    void sessionAndAgents();
    void loginNeverEchoesThePassword_data();
    void loginNeverEchoesThePassword();
    void settingsAndEventActions_data();
    void settingsAndEventActions();
    void userPermissions_data();
    void userPermissions();
    void schedules_data();
    void schedules();
    void shutdownParameters_data();
    void shutdownParameters();
    void ups_data();
    void ups();

private:
    // One registry lives through all slots, so anything it keeps from one reply is still there for
    // the next row.
    ConvertUIData registry;
};

// Covers logging on and off, the agent list and the agent search. These commands treat damaged
// replies differently: the agent list keeps the agents it has read, while login and search store
// nothing.
void tst_ReplyConverters::sessionAndAgents_data()
{
    addColumns();
    const QVariantMap none;
    const QString login = "LOGIN_AGENT", agents = "GET_AGENT_LIST", search = "SEARCH_AGENT";
    // The password item is expected as an empty text, not as a missing item, even when the reply
    // carries a value for it.
    const QVariantMap loggedOn =
        fields({{"ITEM_LOGIN_ID", text("admin")}, {"ITEM_LOGIN_PASS", text("")}});
    QTest::newRow("login") << login << QByteArray("RES_LOGIN_AGENT{0}{\"admin\",\"\"}") << true
                           << ll(0) << loggedOn << none;
    QTest::newRow("login reply with a digest")
        << login << QByteArray("RES_LOGIN_AGENT{0}{\"admin\",\"0cc175b9c0f1b6a831c399e269772661\"}")
        << true << ll(0) << loggedOn << none;
    // A refusal is a bare word without a result code. For login the expected result is marked(),
    // where other commands expect unset() after a refusal.
    QTest::newRow("login refused")
        << login << QByteArray("LOGON_FAIL") << false << marked() << none << none;
    // The code 0 alone does not count as a login. The result is again marked() and not 0, unlike a
    // cut search reply, which keeps its code.
    QTest::newRow("login without its data group")
        << login << QByteArray("RES_LOGIN_AGENT{0}") << false << marked() << none << none;
    QTest::newRow("login with one text") << login << QByteArray("RES_LOGIN_AGENT{0}{\"admin\"}")
                                         << false << marked() << none << none;
    // Logging out succeeds whatever comes back, even with no bytes at all, and no result value is
    // expected from it.
    QTest::newRow("logout, empty reply")
        << "LOGOUT_AGENT" << QByteArray() << true << unset() << none << none;
    QTest::newRow("logout, any reply")
        << "LOGOUT_AGENT" << QByteArray("STATE_IS_LOGOUT") << true << unset() << none << none;

    // The UPS records sit inside the agent's braces, one directly after the other without a comma
    // between them. The sample also has an escaped quote in the name and blanks in front of
    // numbers.
    const QByteArray first = "{\"pc\\\"1\",1,\"10.0.0.2\",50001,"
                             "{\"UPS A\",0,0,\"USB1\",0}{\"UPS B\", 7, 2,\"COM:/dev/ttyS0\",1}}";
    const QVariant firstRows =
        rows({agentRow("pc\"1", 1, "10.0.0.2", 50001, "UPS A", 0, 0, "USB1", 0),
              agentRow("pc\"1", 1, "10.0.0.2", 50001, "UPS B", 7, 2, "COM:/dev/ttyS0", 1)});
    // A list without records is a valid answer, so an empty list is stored and the reply counts as
    // read.
    QTest::newRow("no agents") << agents << QByteArray("RES_GET_AGENT_LIST{0}") << true << ll(0)
                               << none << list("ITEM_AGENT_INFO_LIST", rows({}));
    QTest::newRow("agent with two UPS") << agents << "RES_GET_AGENT_LIST{0}" + first << true
                                        << ll(0) << none << list("ITEM_AGENT_INFO_LIST", firstRows);
    // The comma after the port is followed at once by the closing brace. That means no UPS, and
    // the agent must still show up as a row.
    QTest::newRow("agent without UPS")
        << agents << QByteArray("RES_GET_AGENT_LIST{0}{\"pc2\",2,\"10.0.0.3\",50002,}") << true
        << ll(0) << none
        << list("ITEM_AGENT_INFO_LIST",
                rows({agentRow("pc2", 2, "10.0.0.3", 50002, "", -1, -1, "", -1)}));
    // The x stands where a number is due, so the second agent fails. The reply is reported as
    // unreadable, yet the two rows of the first agent stay.
    QTest::newRow("second agent broken: the first one's rows are kept")
        << agents << "RES_GET_AGENT_LIST{0}" + first + "{\"pc2\",2,\"10.0.0.3\",50002,{\"U\",x}}"
        << false << ll(0) << none << list("ITEM_AGENT_INFO_LIST", firstRows);
    // After the last agent not even a blank is accepted. The flag turns false although both rows
    // have been read and are kept.
    QTest::newRow("blank behind the last agent")
        << agents << "RES_GET_AGENT_LIST{0}" + first + " " << false << ll(0) << none
        << list("ITEM_AGENT_INFO_LIST", firstRows);
    // No record was complete before the cut, so the list is stored but empty. After a refusal, in
    // the next row, there is no list at all.
    QTest::newRow("agent list cut in a UPS record")
        << agents << QByteArray("RES_GET_AGENT_LIST{0}{\"pc2\",2,\"h\",1,{\"UPS\",0,") << false
        << ll(0) << none << list("ITEM_AGENT_INFO_LIST", rows({}));
    QTest::newRow("agent list refused")
        << agents << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;

    // A negative code is a proper answer here: the reply is read, the code is passed on and no
    // items appear.
    QTest::newRow("search found nothing")
        << search << QByteArray("RES_SEARCH_AGENT{-1}") << true << ll(-1) << none << none;
    // With a negative code the group behind it is ignored, even though it does not have the shape
    // of an agent.
    QTest::newRow("search failure with a group")
        << search << QByteArray("RES_SEARCH_AGENT{-5}{\"x\"}") << true << ll(-5) << none << none;
    QTest::newRow("search found an agent")
        << search << QByteArray("RES_SEARCH_AGENT{0}{\"pc1\",1,\"10.0.0.2\",50001}") << true
        << ll(0)
        << fields({{"ITEM_LOGIN_SEARCH_AGENT_RSLT_NAME", text("pc1")},
                   {"ITEM_LOGIN_SEARCH_AGENT_RSLT_TYPE", ll(1)},
                   {"ITEM_LOGIN_SEARCH_AGENT_RSLT_IP_ADDRESS", text("10.0.0.2")},
                   {"ITEM_LOGIN_SEARCH_AGENT_RSLT_PORT_NO", ll(50001)}})
        << none;
    // Name, type and address are readable and only the port is missing, but none of the three is
    // stored. An agent is taken whole or not at all.
    QTest::newRow("search reply cut")
        << search << QByteArray("RES_SEARCH_AGENT{0}{\"pc1\",1,\"10.0.0.2\"") << false << ll(0)
        << none << none;
}

void tst_ReplyConverters::sessionAndAgents()
{
    checkRow(registry);
}

// Does not use addColumns(), since the test needs only the reply and the expected return value of
// convert().
void tst_ReplyConverters::loginNeverEchoesThePassword_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::newRow("logged on") << QByteArray("RES_LOGIN_AGENT{0}{\"admin\",\"digest\"}") << true;
    QTest::newRow("refused") << QByteArray("LOGON_FAIL") << false;
    QTest::newRow("already logged on") << QByteArray("ALREADY_LOGON") << false;
}

// convert() works on the request it is given, so the items put in beforehand can be checked
// afterwards. The password must be gone after a refusal as well, not only when the reply brings a
// new value.
void tst_ReplyConverters::loginNeverEchoesThePassword()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, read);
    // The login request carries the digest the console sent as an item.
    CommandClass request("LOGIN_AGENT", QString(), "LoginController");
    request.itemMap.insert("ITEM_LOGIN_ID", QVariant(QString("admin")));
    request.itemMap.insert("ITEM_LOGIN_PASS",
                           QVariant(QString("0cc175b9c0f1b6a831c399e269772661")));
    // The return value is checked first, but the two checks below apply to all rows, whether the
    // login was accepted or not.
    QCOMPARE(registry.converter("LOGIN_AGENT")->convert(reply.toStdString(), request), read);
    QCOMPARE(request.itemMap.value("ITEM_LOGIN_PASS"), QVariant(QString("")));
    // Only the password is cleared. The login name has to survive, including in the rows where the
    // reply does not contain it.
    QCOMPARE(request.itemMap.value("ITEM_LOGIN_ID"), QVariant(QString("admin")));
}

// Covers replies with a few plain numbers and the event actions, whose list is dropped as a whole
// when one record is broken.
void tst_ReplyConverters::settingsAndEventActions_data()
{
    addColumns();
    const QVariantMap none;
    const QString port = "GET_NETWORKPORT";
    // The three values keep the order of the reply: {50001,1,0} gives the port, then the broadcast
    // flag, then the remote access flag.
    const QVariantMap ports = fields({{"ITEM_COM_SETTING_ACCESSPORT_GET", ll(50001)},
                                      {"ITEM_COM_SETTING_BROADCAST_ENABLED_GET", ll(1)},
                                      {"ITEM_COM_SETTING_REMOTEACCESS_ENABLED_GET", ll(0)}});
    QTest::newRow("network port") << port << QByteArray("RES_GET_NETWORKPORT{0}{50001,1,0}") << true
                                  << ll(0) << ports << none;
    // Blanks between the groups and before numbers are allowed, and whatever follows the expected
    // group is ignored. The agent list is stricter and fails on a trailing blank.
    QTest::newRow("network port with blanks and text behind")
        << port << QByteArray("RES_GET_NETWORKPORT{0} { 50001, 1,0}{9}rest") << true << ll(0)
        << ports << none;
    // Two of the three numbers arrived and the group was never closed, so no item is stored. The
    // result code was complete and is kept.
    QTest::newRow("network port cut")
        << port << QByteArray("RES_GET_NETWORKPORT{0}{50001,1") << false << ll(0) << none << none;
    QTest::newRow("network port refused")
        << port << QByteArray("LOGON_FAIL") << false << unset() << none << none;
    QTest::newRow("logon timeout")
        << "GET_LOGON_TIMEOUT" << QByteArray("RES_GET_LOGON_TIMEOUT{0}{600}") << true << ll(0)
        << fields({{"ITEM_COM_SETTING_LOGOFF_TIME_GET", ll(600)}}) << none;
    QTest::newRow("update interval")
        << "GET_UPDATEDATA_INTERVAL" << QByteArray("RES_GET_UPDATEDATA_INTERVAL{0}{5}") << true
        << ll(0) << fields({{"ITEM_COM_SETTING_DATA_UPDATE_TIME_GET", ll(5)}}) << none;

    const QString actions = "GET_EVENT_ACTION_LIST", action = "GET_EVENT_ACTION";
    // The second record shows that a blank after the brace is skipped and that \"hi\" comes out
    // with plain quotes.
    QTest::newRow("event action list")
        << actions
        << QByteArray("RES_GET_EVENT_ACTION_LIST{0}{1,\"backup\"}{ 2, \"say \\\"hi\\\"\"}") << true
        << ll(0) << none
        << list("ITEM_EVENT_ACTION_LIST",
                rows({fields({{"STRUCT_ACTION_SCRIPT_ID", ll(1)},
                              {"STRUCT_ACTION_SCRIPT_NAME", text("backup")}}),
                      fields({{"STRUCT_ACTION_SCRIPT_ID", ll(2)},
                              {"STRUCT_ACTION_SCRIPT_NAME", text("say \"hi\"")}})}));
    QTest::newRow("event action list without scripts")
        << actions << QByteArray("RES_GET_EVENT_ACTION_LIST{0}") << true << ll(0) << none
        << list("ITEM_EVENT_ACTION_LIST", rows({}));
    // The name in the second record lacks its quotes. The first record was fine but is lost too,
    // and not even an empty list is stored, in contrast to the agent list.
    QTest::newRow("event action list with a broken record: no list")
        << actions << QByteArray("RES_GET_EVENT_ACTION_LIST{0}{1,\"backup\"}{2,backup}") << false
        << ll(0) << none << none;
    // The comma inside the quotes does not separate fields. Both numbers stay together in one
    // text, and splitting them is left to whoever reads the item.
    QTest::newRow("event action") << action << QByteArray("RES_GET_EVENT_ACTION{0}{\"2001,2002\"}")
                                  << true << ll(0)
                                  << fields({{"ITEM_EVENT_ACTION_EVENT_ID", text("2001,2002")}})
                                  << none;
    // No script of that number: a refusal with no events, not an unreadable reply.
    QTest::newRow("event action refused")
        << action << QByteArray("RES_GET_EVENT_ACTION{-1}") << true << ll(-1)
        << fields({{"ITEM_EVENT_ACTION_EVENT_ID", text("")}}) << none;
    // The reply carries the escaped form and the item must equal the original text, so this row
    // checks length and unescaping together.
    QTest::newRow("event action of 6000 bytes")
        << action << "RES_GET_EVENT_ACTION{0}{" + quoted(longText) + "}" << true << ll(0)
        << fields({{"ITEM_EVENT_ACTION_EVENT_ID", text(QString::fromStdString(longText))}}) << none;
}

void tst_ReplyConverters::settingsAndEventActions()
{
    checkRow(registry);
}

// Covers the account list, which keeps the accounts read before an error, and the single account,
// which is stored only when it is complete.
void tst_ReplyConverters::userPermissions_data()
{
    addColumns();
    const QVariantMap none;
    const QString accounts = "GET_USER_PERMISSION_LIST", account = "GET_USER_PERMISSION_INFO";
    QTest::newRow("two accounts")
        << accounts << QByteArray("RES_GET_USER_PERMISSION_LIST{0}{0,\"admin\",0,1}{1,\"op\",2,0}")
        << true << ll(0) << none
        << list("ITEM_USER_ACCESS_PREMISSION_LIST",
                rows({accountRow(0, "admin", 0, 1), accountRow(1, "op", 2, 0)}));
    // The second record ends after three of its four fields. Only that account is dropped, though
    // the reply as a whole counts as unreadable.
    QTest::newRow("broken second account: the first is kept")
        << accounts << QByteArray("RES_GET_USER_PERMISSION_LIST{0}{0,\"admin\",0,1}{1,\"op\",2}")
        << false << ll(0) << none
        << list("ITEM_USER_ACCESS_PREMISSION_LIST", rows({accountRow(0, "admin", 0, 1)}));

    QByteArray rights;
    QStringList rightTexts;
    // Builds the 21 rights of an account: numbers divisible by three become UA_0, UA_3 up to
    // UA_18, the other fourteen become NO. The mixture makes a shifted or swapped entry visible.
    // Each piece starts with a comma, so the whole string can be appended directly to the last
    // number.
    for (int i = 0; i < 21; ++i) {
        const QString right = i % 3 ? "NO" : QString("UA_%1").arg(i);
        rightTexts << right;
        rights += ",\"" + right.toUtf8() + "\"";
    }
    // After the two texts come the modifiable flag 0 and the rights value 2, the reverse of their
    // order in the account list. The 21 texts end up in one item as a string list.
    QTest::newRow("account") << account
                             << "RES_GET_USER_PERMISSION_INFO{0}{\"op\",\"\",0,2" + rights + "}"
                             << true << ll(0)
                             << fields({{"ITEM_USER_ACCESS_LOGIN_ID", text("op")},
                                        {"ITEM_USER_ACCESS_PASSWORD", text("")},
                                        {"ITEM_USER_ACCESS_MODIFIBLE", ll(0)},
                                        {"ITEM_USER_ACCESS_RIGHTS", ll(2)},
                                        {"ITEM_USER_ACCESS_USER_RIGHTS", QVariant(rightTexts)}})
                             << none;
    // Cutting at the last comma removes the final ,"NO" and leaves 20 rights. The count must be
    // exact: with one missing, not even the login name is stored.
    QTest::newRow("account with 20 rights") << account
                                            << "RES_GET_USER_PERMISSION_INFO{0}{\"op\",\"\",0,2" +
                                                   rights.left(rights.lastIndexOf(',')) + "}"
                                            << false << ll(0) << none << none;
}

void tst_ReplyConverters::userPermissions()
{
    checkRow(registry);
}

// Covers the schedule list, a single schedule, the calendar of runs and the warning times. Both
// lists are stored only if every record could be read.
void tst_ReplyConverters::schedules_data()
{
    addColumns();
    const QVariantMap none;
    const QString all = "GET_SCHEDULE_LIST", one = "GET_SCHEDULE", runs = "SEARCH_SCHEDULE";
    // The date-time stands without quotes although it contains a blank, while the exception dates
    // are one quoted text with a comma inside. An empty exception text is valid, as the second
    // record shows.
    const QByteArray twoSchedules = "{1,0,1,0,2024-03-05 07:09,1,10,\"2024-03-10,2024-03-17\"}"
                                    "{2,1,2,62,2024-12-31 23:59,0,0,\"\"}";
    const QVariant twoRows =
        rows({scheduleRow(1, 0, 1, 0, at(2024, 3, 5, 7, 9), 1, 10, "2024-03-10,2024-03-17"),
              scheduleRow(2, 1, 2, 62, at(2024, 12, 31, 23, 59), 0, 0, "")});
    QTest::newRow("no schedules") << all << QByteArray("RES_GET_SCHEDULE_LIST{0}") << true << ll(0)
                                  << none << list("ITEM_SCHEDULE_REGISTER_LIST", rows({}));
    QTest::newRow("two schedules") << all << "RES_GET_SCHEDULE_LIST{0}" + twoSchedules << true
                                   << ll(0) << none << list("ITEM_SCHEDULE_REGISTER_LIST", twoRows);
    // Two complete schedules come before the cut, and still no list is stored.
    QTest::newRow("third schedule cut after its date-time: no list")
        << all << "RES_GET_SCHEDULE_LIST{0}" + twoSchedules + "{3,0,0,0,2024-01-01 00:00" << false
        << ll(0) << none << none;
    // 30 February has the right form but is no real date. The record is accepted with an invalid
    // date-time, so code that uses the list has to be ready for one.
    QTest::newRow("invalid date is stored as an invalid date-time")
        << all << QByteArray("RES_GET_SCHEDULE_LIST{0}{4,0,0,0,2017-02-30 10:00,0,0,\"\"}") << true
        << ll(0) << none
        << list("ITEM_SCHEDULE_REGISTER_LIST",
                rows({scheduleRow(4, 0, 0, 0, QVariant(QDateTime()), 0, 0, "")}));

    // The record has the same eight fields as in the list, but only seven become items: the
    // leading id 7 is not stored.
    QTest::newRow("one schedule")
        << one << QByteArray("RES_GET_SCHEDULE{0}{7,1,3,0,2025-01-31 22:05,0,0,\"2025-02-28\"}")
        << true << ll(0)
        << fields({{"ITEM_SCHEDULE_REGISTER_OPERATE_ITEM", ll(1)},
                   {"ITEM_SCHEDULE_REGISTER_REPETITION_SETTING", ll(3)},
                   {"ITEM_SCHEDULE_REGISTER_REPETITION_DAY", ll(0)},
                   {"ITEM_SCHEDULE_REGISTER_STOP_IMPLEMENTATION_DATETIME", at(2025, 1, 31, 22, 5)},
                   {"ITEM_SCHEDULE_REGISTER_ENABLE_SCHEDULE_OPERATION", ll(0)},
                   {"ITEM_SCHEDULE_REGISTER_STARTUP_MINUTE", ll(0)},
                   {"ITEM_SCHEDULE_REGISTER_EXCEPTION_SETTING", text("2025-02-28")}})
        << none;
    // Here a code of -1 makes the reply count as unreadable, while the event action above accepts
    // the same code as a valid refusal. The code itself is passed on in both cases.
    QTest::newRow("no such schedule")
        << one << QByteArray("RES_GET_SCHEDULE{-1}") << false << ll(-1) << none << none;

    // The records hold id, operation, date-time, start-up flag and minutes. The first run expects
    // a start-up value of 10, the second has both start-up fields at zero.
    QTest::newRow("runs of a shutdown with start-up and a self test")
        << runs
        << QByteArray("RES_SEARCH_SCHEDULE{0}{1,0,2024-03-05 07:09,1,10}{2,1,2024-03-06 08:00,0,0}")
        << true << ll(0) << none
        << list("ITEM_SCHEDULE_REGISTER_CALENDAR_LIST",
                rows({runRow(1, 0, at(2024, 3, 5, 7, 9), 1, 10),
                      runRow(2, 1, at(2024, 3, 6, 8, 0), 0, 0)}));
    QTest::newRow("run cut in the middle: no list")
        << runs << QByteArray("RES_SEARCH_SCHEDULE{0}{1,0,2024-03-05 07:09,1,10}{2,1,2024-03")
        << false << ll(0) << none << none;

    QTest::newRow("warning time") << "GET_SCHEDULE_SHUTWARN"
                                  << QByteArray("RES_GET_SCHEDULE_SHUTWARN{0}{90}") << true << ll(0)
                                  << fields({{"ITEM_SCHEDULE_SETTING_GET_SHUTWARN", ll(90)}})
                                  << none;
    // A code of 0 promises a value. Without it the reply is unreadable, and no default takes its
    // place.
    QTest::newRow("warning time missing")
        << "GET_SCHEDULE_SHUTWARN" << QByteArray("RES_GET_SCHEDULE_SHUTWARN{0}") << false << ll(0)
        << none << none;
    QTest::newRow("default warning time")
        << "GET_SCHEDULE_DEFAULT_SHUTWARN"
        << QByteArray("RES_GET_SCHEDULE_DEFAULT_SHUTWARN{0}{600}") << true << ll(0)
        << fields({{"ITEM_SCHEDULE_SETTING_DEFAULT_SHUTWARN", ll(600)}}) << none;
}

void tst_ReplyConverters::schedules()
{
    checkRow(registry);
}

// Both commands expect a fixed number of fields and store either all of their items or none.
void tst_ReplyConverters::shutdownParameters_data()
{
    addColumns();
    const QVariantMap none;
    const QString param = "GET_SHUTDOWN_PARAM", option = "GET_SHUTDOWN_OPTION";
    QTest::newRow("default parameters")
        << param << QByteArray("RES_GET_SHUTDOWN_PARAM{0}{0,60,0,0,180,0,0,1,0,0,0,0,\"\"}") << true
        << ll(0) << numbered(paramItems, {0, 60, 0, 0, 180, 0, 0, 1, 0, 0, 0, 0}) << none;
    // Numbers may be hexadecimal or negative: 0x3c is 3 * 16 + 12 = 60. The differing values also
    // reveal any two fields that were swapped. The text at the end is parsed, escapes included,
    // but is not stored.
    QTest::newRow("parameters in hex and with a UPS index")
        << param
        << QByteArray("RES_GET_SHUTDOWN_PARAM{0}{1,0x3c,2,3,4,5,6,7,8,9,10,-11,\"UPS \\\"1\\\"\"}")
        << true << ll(0) << numbered(paramItems, {1, 60, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11}) << none;
    // An empty field is an error and is not taken as 0, which would be a valid setting.
    QTest::newRow("empty parameter field")
        << param << QByteArray("RES_GET_SHUTDOWN_PARAM{0}{0,,0,0,180,0,0,1,0,0,0,0,\"\"}") << false
        << ll(0) << none << none;
    QTest::newRow("text in a parameter field")
        << param << QByteArray("RES_GET_SHUTDOWN_PARAM{0}{0,sixty,0,0,180,0,0,1,0,0,0,0,\"\"}")
        << false << ll(0) << none << none;
    // The last field must be a quoted text. Although its value is not stored, a bare 0 in its
    // place makes the whole reply unreadable.
    QTest::newRow("UPS index without quotes")
        << param << QByteArray("RES_GET_SHUTDOWN_PARAM{0}{0,60,0,0,180,0,0,1,0,0,0,0,0}") << false
        << ll(0) << none << none;
    QTest::newRow("parameters refused")
        << param << QByteArray("STATE_IS_SHUTDOWN") << false << unset() << none << none;
    // The two values given here are enough, as numbered() expects 0 for the remaining options.
    QTest::newRow("default options")
        << option << QByteArray("RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}")
        << true << ll(0) << numbered(optionItems, {1, 1}) << none;
    // One number short of the eighteen. The reply is rejected as a whole, so a missing field
    // cannot pass for an option that is switched off.
    QTest::newRow("17 options") << option
                                << QByteArray("RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,"
                                              "0,0,0,0,0}")
                                << false << ll(0) << none << none;
}

void tst_ReplyConverters::shutdownParameters()
{
    checkRow(registry);
}

// Covers the UPS list, raw commands, the battery test settings and the battery dates. What a code
// of -1 means differs between them, so each case has a row.
void tst_ReplyConverters::ups_data()
{
    addColumns();
    const QVariantMap none;
    const QString upsList = "GET_UPS_LIST", raw = "SEND_UPS_RAW_COMMAND",
                  dates = "GET_BATTERY_CHANGE_INFO";
    QTest::newRow("one UPS")
        << upsList << QByteArray("RES_GET_UPS_LIST{0}{\"SN1Model\",\"USB1\",\"Model\",0,0}") << true
        << ll(0) << none
        << list("ITEM_UPS_LIST", rows({upsRow("SN1Model", "USB1", "Model", 0, 0)}));
    // The word on stands in place of a number. The list is not stored at all, whereas a valid
    // answer without any UPS stores an empty one.
    QTest::newRow("UPS state not a number: unreadable, no list")
        << upsList << QByteArray("RES_GET_UPS_LIST{0}{\"SN1Model\",\"USB1\",\"Model\",on,0}")
        << false << ll(0) << none << none;
    // No connected UPS is a normal state: the code is -1, but the reply counts as read and the
    // list is present and empty.
    QTest::newRow("no UPS connected") << upsList << QByteArray("RES_GET_UPS_LIST{-1}") << true
                                      << ll(-1) << none << list("ITEM_UPS_LIST", rows({}));
    QTest::newRow("model name of 6000 bytes")
        << upsList << "RES_GET_UPS_LIST{0}{\"id\",\"COM:/dev/ttyS0\"," + quoted(longText) + ",7,6}"
        << true << ll(0) << none
        << list("ITEM_UPS_LIST",
                rows({upsRow("id", "COM:/dev/ttyS0", QString::fromStdString(longText), 7, 6)}));

    // With a code of -1 there is no answer text to show, so the converter supplies the fixed text
    // "No Response" itself.
    QTest::newRow("raw command without answer")
        << raw << QByteArray("RES_SEND_UPS_RAW_COMMAND{-1}") << true << ll(-1)
        << fields({{"ITEM_COMMAND_SEND_RAW", text("No Response")}}) << none;
    // In the reply the carriage return is written as a backslash and an r. The item must hold the
    // real control character, and the inner quotes without their backslashes.
    QTest::newRow("raw command answer")
        << raw << QByteArray("RES_SEND_UPS_RAW_COMMAND{0}{\"(230.0 \\\"OK\\\"\\r\"}") << true
        << ll(0) << fields({{"ITEM_COMMAND_SEND_RAW", text("(230.0 \"OK\"\r")}}) << none;
    // The fixed text is only for a negative code. With code 0 a missing answer is an unreadable
    // reply, and no item is stored.
    QTest::newRow("raw command answer missing")
        << raw << QByteArray("RES_SEND_UPS_RAW_COMMAND{0}") << false << ll(0) << none << none;

    QTest::newRow("automatic battery test")
        << "GET_AUTO_BATTERY_TEST" << QByteArray("RES_GET_AUTO_BATTERY_TEST{0}{2}") << true << ll(0)
        << fields({{"ITEM_UPS_SETTING_AUTO_BATTERY_TEST", ll(2)}}) << none;
    // Unlike the raw command, this one has nothing to put in place of the missing value, so the
    // reply is reported as unreadable and only the code remains.
    QTest::newRow("automatic battery test of another UPS")
        << "GET_AUTO_BATTERY_TEST" << QByteArray("RES_GET_AUTO_BATTERY_TEST{-1}") << false << ll(-1)
        << none << none;
    QTest::newRow("automatic battery test grey-out")
        << "GET_AUTO_BATTERY_TEST_GRAYOUT" << QByteArray("RES_GET_AUTO_BATTERY_TEST_GRAYOUT{0}{1}")
        << true << ll(0) << fields({{"ITEM_UPS_SETTING_AUTO_TEST_SELECT_GRAY", ll(1)}}) << none;

    // Eight digits become a date with dashes: 20240131 turns into 2024-01-31. An empty text stays
    // empty, and 20241301 becomes empty because there is no month 13. Such dates do not make the
    // reply unreadable, and the valid date behind them is still converted.
    QTest::newRow("battery dates")
        << dates
        << QByteArray("RES_GET_BATTERY_CHANGE_INFO{0}{\"20240131\",\"\",\"20241301\",\"20250630\"}")
        << true << ll(0)
        << fields({{"ITEM_UPS_SETTING_USE_START_DATE", text("2024-01-31")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE", text("")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE", text("")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE", text("2025-06-30")}})
        << none;
    // More texts that end up empty: all zeros, a date that already has dashes, and one with seven
    // digits. 20240229 is accepted because 2024 is a leap year, so the day is checked against the
    // real calendar.
    QTest::newRow("battery dates never set")
        << dates
        << QByteArray("RES_GET_BATTERY_CHANGE_INFO{0}{\"00000000\",\"2024-01-31\",\"2023022\","
                      "\"20240229\"}")
        << true << ll(0)
        << fields({{"ITEM_UPS_SETTING_USE_START_DATE", text("")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_DATE", text("")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_LAST_DATE", text("")},
                   {"ITEM_UPS_SETTING_BATTERY_REPLACEMENT_NEXT_DATE", text("2024-02-29")}})
        << none;
    // With a code of -1 and no dates the items stay unset. They are not filled with empty texts,
    // which would look like dates that were never entered.
    QTest::newRow("battery dates missing") << dates << QByteArray("RES_GET_BATTERY_CHANGE_INFO{-1}")
                                           << false << ll(-1) << none << none;
}

void tst_ReplyConverters::ups()
{
    checkRow(registry);
}

// The converters run without a graphical application object, so these tests work on machines
// without a display.
QTEST_GUILESS_MAIN(tst_ReplyConverters)
#include "tst_replyconverters.moc"
