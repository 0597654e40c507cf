/*
 * Checks how command records become bus request texts and how the reply texts are turned back into
 * records. The usual path is a CommandClass wrapped in a record, converted to a map of request
 * texts, given reply texts by hand, and converted back with the same record list. Both conversions
 * pair by the record's map key, so the second one needs the list that went into the first.
 * Escaping is checked by reading the produced texts with the parsers of the receiving side, and
 * login status is judged from the converted records.
 */
#include "AbstractConvertCommand.h"
#include "CommandClass.h"
#include "ConsoleLinkFrame.h"
#include "ConsoleTransfer.h"
#include "ConvertUIData.h"
#include "EscapeSequence.h"
#include "ExternalCommunicationDataClass.h"
#include "MessageGrammar.h"
#include "RecordMetaTypes.h"

#include <QDateTime>
#include <QtTest>

#include <string>
#include <vector>

namespace {

using Record = ExternalCommunicationDataClass;

// Builds a request in one expression. Up to three arguments are taken over and further ones are
// ignored. An argument that is not passed stays as the constructor left it, which differs from
// passing QVariant(): the first is written as "", the second as nothing.
CommandClass command(const QString &name, const QString &destination, int flags,
                     const QVariantList &arguments = {}, const QStringList &order = {},
                     const QVariantMap &items = {})
{
    CommandClass c(name, QString(), destination);
    c.sendFlags = flags;
    if (arguments.size() > 0)
        c.argument1 = arguments[0];
    if (arguments.size() > 1)
        c.argument2 = arguments[1];
    if (arguments.size() > 2)
        c.argument3 = arguments[2];
    // The order list fixes the positions on the bus and the map supplies the values by name, so a
    // name without a value still takes its place.
    c.setItemOrderList(order);
    c.itemMap = items;
    return c;
}

// The map key is independent of the command's own name. It is the key that ties a request text to
// its reply.
QVariant recordOf(const QMap<QString, CommandClass> &commands, const QString &screen = "SCREEN")
{
    Record record;
    record.setScreenID(screen);
    record.setCommandClassMap(commands);
    return QVariant::fromValue(record);
}

// Builds the expected bracketed form. The inner command is encoded as a whole, so quotes already
// inside it are escaped a second time.
QByteArray transfer(const std::string &destination, const std::string &inner,
                    const std::string &name)
{
    return QByteArray::fromStdString("[" + EscapeSequence::encode(destination) + "][" +
                                     EscapeSequence::encode(inner) + "]" + name);
}

// The first quoted argument of a bus text read as the receiving component reads it.
std::string firstText(const std::string &text, const std::string &format)
{
    // Parse takes a cursor to non-const characters, so it gets a NUL-terminated copy instead of
    // the caller's string.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<char> area(text.size() + 8);
    parameter values[8];
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    // A text that does not match gives a marker that shows up in the failed comparison, and
    // values[0] is not read.
    if (Parse(&cursor, format.c_str(), values, &areaCursor) != 0)
        return "<no match>";
    // The text is copied into the returned string before the local buffers are destroyed.
    return values[0].value.text;
}

// Seconds and milliseconds are not zero, so cutting to the minute is visible, and the single-digit
// month, day and hour show the zero padding.
const QDateTime when(QDate(2024, 3, 5), QTime(7, 9, 30, 250));

} // namespace

class tst_ConvertUIData : public QObject
{
    Q_OBJECT
private slots:
    void busText_data();
    void busText();
    void unsendableCommands_data();
    void unsendableCommands();
    void quotesRoundTrip_data();
    void quotesRoundTrip();
    void replyCodes_data();
    void replyCodes();
    void recordCodeIsItsWorstCommand_data();
    void recordCodeIsItsWorstCommand();
    void replyListFollowsTheRequest();
    void loginStatusOfEmptyOrForeignReplies();
    void secretsComeBackAsEmptyTexts_data();
    void secretsComeBackAsEmptyTexts();

private:
    // One converter serves all tests and data rows, so they rely on a conversion that does not
    // depend on the ones before it.
    ConvertUIData convert;
};

void tst_ConvertUIData::busText_data()
{
    // Column names and types must match the QFETCH lines of busText.
    QTest::addColumn<CommandClass>("request");
    QTest::addColumn<QByteArray>("expected");
    const int args = CommandClass::SEND_ARGUMENTS, items = CommandClass::SEND_ITEMS;

    // The one bracketed row with its bytes spelled out. The others build their expectation with
    // transfer(), which uses EscapeSequence itself, so this row pins the quoting independently.
    QTest::newRow("transfer form, exact")
        << command("GET_UPS_STATUS", "UPSController", args, {QString("SN1")})
        << QByteArray("[\"UPSController\"][\"GET_UPS_STATUS(\\\"SN1\\\")\"]GET_UPS_STATUS");
    // Without flags the name stands alone, with no parentheses.
    QTest::newRow("no flags") << command("GET_SHUTDOWN_OPTION", "ShtdnController", 0)
                              << transfer("ShtdnController", "GET_SHUTDOWN_OPTION",
                                          "GET_SHUTDOWN_OPTION");
    // The plain form has neither brackets nor destination, although the command carries one.
    QTest::newRow("plain form, no flags")
        << command("GET_AGENT_LIST", "RemoteAgentController", 0) << QByteArray("GET_AGENT_LIST");
    QTest::newRow("plain form, quoted host")
        << command("SEARCH_AGENT", "RemoteAgentController", args, {QString("10.0.0.2")})
        << QByteArray("SEARCH_AGENT(\"10.0.0.2\")");
    // No argument is passed here, yet the flag asks for arguments, so the constructor's first
    // argument is written as "".
    QTest::newRow("empty first argument is written")
        << command("GET_UPS_STATUS", "UPSController", args)
        << transfer("UPSController", "GET_UPS_STATUS(\"\")", "GET_UPS_STATUS");
    // An invalid QVariant writes nothing, but the parentheses stay.
    QTest::newRow("first argument without value")
        << command("GET_UPS_STATUS", "UPSController", args, {QVariant()})
        << transfer("UPSController", "GET_UPS_STATUS()", "GET_UPS_STATUS");
    // Left out means the comma goes too: the result is ("SN1"), not ("SN1","","").
    QTest::newRow("empty second and third arguments are left out")
        << command("GET_UPS_REBOOT_INFO", "UPSController", args,
                   {QString("SN1"), QString(""), QString("")})
        << transfer("UPSController", "GET_UPS_REBOOT_INFO(\"SN1\")", "GET_UPS_REBOOT_INFO");
    // Numbers are written without quotes, and true becomes 1.
    QTest::newRow("numbers and bools")
        << command("SET_X", "UPSController", args, {QVariant(true), QVariant(qlonglong(-7)), 1.5})
        << transfer("UPSController", "SET_X(1,-7,1.5)", "SET_X");
    // The id text is split at commas and written as bare numbers. The empty piece in "2001,,2002"
    // is dropped, which leaves 2001,2002.
    QTest::newRow("event ids as numbers")
        << command("BEGIN_SEARCH_EVENTLOG", "EventLogComponent", args,
                   {when, when, QString("2001,,2002")})
        << transfer("EventLogComponent",
                    "BEGIN_SEARCH_EVENTLOG(2024-03-05 07:09:30.250,2024-03-05 07:09:30.250,2001,"
                    "2002)",
                    "BEGIN_SEARCH_EVENTLOG");
    // The first argument leaves its place empty, the second is left out with its comma, and "x,5"
    // becomes 0,5 because x is no number. Together that gives (,0,5).
    QTest::newRow("event id that is no number")
        << command("BEGIN_SEARCH_EVENTLOG", "EventLogComponent", args,
                   {QVariant(), QVariant(), QString("x,5")})
        << transfer("EventLogComponent", "BEGIN_SEARCH_EVENTLOG(,0,5)", "BEGIN_SEARCH_EVENTLOG");
    // The items flag alone is enough to produce parentheses, even with an empty order list.
    QTest::newRow("items without any")
        << command("SET_X", "D", items) << transfer("D", "SET_X()", "SET_X");
    // ITEM_A has no value, but ITEM_B must stay in second place because the receiver reads by
    // position.
    QTest::newRow("missing first item keeps its comma")
        << command("SET_X", "D", items, {}, {"ITEM_A", "ITEM_B"}, {{"ITEM_B", 5}})
        << transfer("D", "SET_X(,5)", "SET_X");
    QTest::newRow("arguments then items")
        << command("SET_X", "D", args | items, {QString("SN1")}, {"ITEM_A", "ITEM_B"},
                   {{"ITEM_A", 1}, {"ITEM_B", QString("b")}})
        << transfer("D", "SET_X(\"SN1\",1,\"b\")", "SET_X");
    QTest::newRow("dates, an invalid one leaves its place empty")
        << command("SET_X", "D", items, {}, {"ITEM_A", "ITEM_B"},
                   {{"ITEM_A", QDate()}, {"ITEM_B", QDate(2024, 2, 29)}})
        << transfer("D", "SET_X(,2024-02-29)", "SET_X");
    // The listed name is cut to 07:09 while ITEM_OTHER keeps 07:09:30.250. The invalid third value
    // leaves the closing comma with nothing after it.
    QTest::newRow("date-times to the minute only for the listed names")
        << command("SET_SCHEDULE", "SchedulerComponent", items, {},
                   {"ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME", "ITEM_OTHER",
                    "ITEM_NONE"},
                   {{"ITEM_SCHEDULE_REGISTER_SET_STOP_IMPLEMENTATION_DATETIME", when},
                    {"ITEM_OTHER", when},
                    {"ITEM_NONE", QDateTime()}})
        << transfer("SchedulerComponent", "SET_SCHEDULE(2024-03-05 07:09,2024-03-05 07:09:30.250,)",
                    "SET_SCHEDULE");
    // The same value is written in full for BEGIN_SEARCH_EVENTLOG, so the cut to the minute
    // depends on the command name.
    QTest::newRow("date-time argument of a listed command")
        << command("SEARCH_SCHEDULE", "SchedulerComponent", args, {when, when})
        << transfer("SchedulerComponent", "SEARCH_SCHEDULE(2024-03-05 07:09,2024-03-05 07:09)",
                    "SEARCH_SCHEDULE");
    QTest::newRow("texts are quoted in the plain form too")
        << command("SEARCH_AGENT", "RemoteAgentController", args, {QString("a\"b\\c\n")})
        << QByteArray("SEARCH_AGENT(\"a\\\"b\\\\c\\n\")");
    QTest::newRow("UTF-8 text") << command("SET_X", "D", args,
                                           {QString::fromUtf8("\xc3\xa9t\xc3\xa9")})
                                << transfer("D", "SET_X(\"\xc3\xa9t\xc3\xa9\")", "SET_X");
}

void tst_ConvertUIData::busText()
{
    QFETCH(CommandClass, request);
    QFETCH(QByteArray, expected);
    // The key differs from the command name on purpose, so the checks below show which of the two
    // the entry carries.
    const CommunicationDataMap map =
        convert.convertToCommunicationDataList({recordOf({{"KEY", request}})});
    QCOMPARE(int(map.size()), 1);
    const component_communi_data &entry = map.at("KEY");
    QCOMPARE(entry.commandName, std::string("KEY"));
    QCOMPARE(QByteArray::fromStdString(entry.requestText), expected);
    // The way back reads replyText, so a fresh entry has to start without one.
    QVERIFY(entry.replyText.empty());
}

// Rows of requests that cannot be written as a bus text. LOGOUT_AGENT is used because an empty
// reply to it counts as success, so a dropped request could otherwise pass for a completed one.
void tst_ConvertUIData::unsendableCommands_data()
{
    QTest::addColumn<CommandClass>("request");
    const int args = CommandClass::SEND_ARGUMENTS;
    QTest::newRow("list argument")
        << command("LOGOUT_AGENT", "LoginController", args, {QVariant(QStringList{"a"})});
    QTest::newRow("record item") << command("LOGOUT_AGENT", "LoginController",
                                            CommandClass::SEND_ITEMS, {}, {"ITEM_A"},
                                            {{"ITEM_A", QVariant::fromValue(CommandClass())}});
    QTest::newRow("time argument")
        << command("LOGOUT_AGENT", "LoginController", args, {QTime(1, 2)});
    // The receiver reads NUL-terminated text, so a NUL inside would cut the command short.
    QTest::newRow("NUL in a text")
        << command("LOGOUT_AGENT", "LoginController", args, {QString("a") + QChar(0) + "b"});
    QTest::newRow("NUL in the destination")
        << command("LOGOUT_AGENT", QString("Login") + QChar(0) + "Controller", 0);
    // The converter adds the parentheses itself, so the name has to be bare.
    QTest::newRow("name with arguments of its own")
        << command("LOGOUT_AGENT(1)", "LoginController", 0);
    QTest::newRow("no name") << command("", "LoginController", 0);
}

void tst_ConvertUIData::unsendableCommands()
{
    // Nothing goes on the bus, and the reply says so even for a converter
    // that reads any reply.
    QFETCH(CommandClass, request);
    const QList<QVariant> list = {recordOf({{"KEY", request}})};
    QVERIFY(convert.convertToCommunicationDataList(list).empty());
    CommunicationDataMap replies;
    // A hand-made entry with an empty reply. For a LOGOUT_AGENT that was sent this gives 0, so the
    // -3 below can come only from the request being unsendable.
    replies["KEY"] = component_communi_data{"KEY", "", ""};
    const QList<QVariant> reply = convert.convertToExternalCommunicationDataList(replies, list);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(int(reply[0].value<Record>().getCommuError()), -3);
}

void tst_ConvertUIData::quotesRoundTrip_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "OSController"
                           << "pc";
    // The destination contains the frame's own quotes and brackets and must still be read back as
    // one text, not as the start of another field.
    QTest::newRow("forged destination")
        << "OSController\"][\"EXEC_SHUTDOWN_OS(0)\"]GET_SYSTEM_PC_INFO"
        << "pc";
    // Both texts hold backslashes, also at the end, where an unescaped one would swallow the
    // closing quote.
    QTest::newRow("quote and backslash") << "OS\\Controller\\"
                                         << "a\"b\\\"c\\";
    QTest::newRow("control characters") << "OS\tController"
                                        << "\a\b\x1b\f\n\r\t\v\x1a";
}

// Sends a destination and a text through the conversion and both reading steps. In the bracketed
// form the text is encoded twice, and readConsoleTransfer and firstText each take off one layer.
void tst_ConvertUIData::quotesRoundTrip()
{
    QFETCH(QString, destination);
    QFETCH(QString, text);
    const CommandClass request =
        command("GET_SYSTEM_PC_INFO", destination, CommandClass::SEND_ARGUMENTS, {text});
    const CommunicationDataMap map =
        convert.convertToCommunicationDataList({recordOf({{"K", request}})});
    QCOMPARE(int(map.size()), 1);

    // What the login controller reads, and what the destination then reads.
    ConsoleTransfer read;
    QVERIFY(readConsoleTransfer(map.at("K").requestText, &read));
    QCOMPARE(QString::fromStdString(read.destination), destination);
    QCOMPARE(read.name, std::string("GET_SYSTEM_PC_INFO"));
    QCOMPARE(QString::fromStdString(firstText(read.innerCommand, "GET_SYSTEM_PC_INFO(%s)")), text);

    // The plain form has one layer of quoting, so a single parse must give the text back.
    const CommandClass search =
        command("SEARCH_AGENT", destination, CommandClass::SEND_ARGUMENTS, {text});
    const CommunicationDataMap plain =
        convert.convertToCommunicationDataList({recordOf({{"K", search}})});
    QCOMPARE(QString::fromStdString(firstText(plain.at("K").requestText, "SEARCH_AGENT(%s)")),
             text);
}

// Codes 0 and -3 leave the console logged on, since an unreadable reply says nothing about the
// session. Codes -2, -4, -5 and -6 each come from a reply word and mean not logged on.
void tst_ConvertUIData::replyCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("loggedOn");
    const QByteArray option = "RES_GET_SHUTDOWN_OPTION{0}{1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}";
    QTest::newRow("read") << "GET_SHUTDOWN_OPTION" << option << 0 << true;
    // The first 40 bytes end after the seventh value, so the closing brace is missing.
    QTest::newRow("not read") << "GET_SHUTDOWN_OPTION" << option.left(40) << -3 << true;
    QTest::newRow("empty reply") << "GET_SHUTDOWN_OPTION" << QByteArray() << -3 << true;
    // The same empty reply is -3 for GET_SHUTDOWN_OPTION in the row above.
    QTest::newRow("empty reply to logout") << "LOGOUT_AGENT" << QByteArray() << 0 << true;
    QTest::newRow("logged out, whatever the converter says")
        << "LOGOUT_AGENT" << QByteArray("STATE_IS_LOGOUT") << -2 << false;
    QTest::newRow("shutting down")
        << "GET_SHUTDOWN_OPTION" << QByteArray("STATE_IS_SHUTDOWN") << -4 << false;
    QTest::newRow("already logged on")
        << "LOGIN_AGENT" << QByteArray("ALREADY_LOGON") << -5 << false;
    QTest::newRow("login refused") << "LOGIN_AGENT" << QByteArray("LOGON_FAIL") << -6 << false;
    // The trailing space stops the match, so the text goes to the converter, which cannot read it.
    QTest::newRow("reply word must be the whole reply")
        << "GET_SHUTDOWN_OPTION" << QByteArray("STATE_IS_LOGOUT ") << -3 << true;
    QTest::newRow("no converter registered")
        << "NO_SUCH_COMMAND" << QByteArray("RES_NO_SUCH_COMMAND{0}") << -3 << true;
    // The reply word counts even for a name without a converter, so it is looked at independently
    // of the converters.
    QTest::newRow("no converter, reply word")
        << "NO_SUCH_COMMAND" << QByteArray("STATE_IS_SHUTDOWN") << -4 << false;
    QTest::newRow("user shutdown")
        << "EXEC_USER_SHUTDOWN" << QByteArray("RES_EXEC_USER_SHUTDOWN{0}") << 0 << true;
}

void tst_ConvertUIData::replyCodes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(bool, loggedOn);
    const QList<QVariant> list = {recordOf({{name, command(name, "LoginController", 0)}})};
    CommunicationDataMap map = convert.convertToCommunicationDataList(list);
    QCOMPARE(int(map.size()), 1);
    map.begin()->second.replyText = reply.toStdString();
    const QList<QVariant> replies = convert.convertToExternalCommunicationDataList(map, list);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(int(replies[0].value<Record>().getCommuError()), code);
    QCOMPARE(convert.isLoginStatus(replies), loggedOn);
}

// A refusal outranks an unread reply, which outranks a read one. This is not the numeric minimum:
// -2 with -3 gives -2.
void tst_ConvertUIData::recordCodeIsItsWorstCommand_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("code");
    const QByteArray read = "RES_SET_SHUTDOWN_OPTION{0}", unread = "RES_SET_SHUTDOWN_OPTION{";
    QTest::newRow("read, read") << read << read << 0;
    QTest::newRow("read, not read") << read << unread << -3;
    QTest::newRow("not read, read") << unread << read << -3;
    QTest::newRow("refused, not read") << QByteArray("STATE_IS_LOGOUT") << unread << -2;
    QTest::newRow("not read, refused") << unread << QByteArray("STATE_IS_SHUTDOWN") << -4;
    // The refusal under key A decides, since A comes before B in the record.
    QTest::newRow("two refusals: the first")
        << QByteArray("STATE_IS_SHUTDOWN") << QByteArray("STATE_IS_LOGOUT") << -4;
}

void tst_ConvertUIData::recordCodeIsItsWorstCommand()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, code);
    // The same command under two keys gives two entries, because entries are kept by key and not
    // by name.
    const CommandClass set = command("SET_SHUTDOWN_OPTION", "ShtdnController", 0);
    const QList<QVariant> list = {recordOf({{"A", set}, {"B", set}})};
    CommunicationDataMap map = convert.convertToCommunicationDataList(list);
    QCOMPARE(int(map.size()), 2);
    map["A"].replyText = first.toStdString();
    map["B"].replyText = second.toStdString();
    const Record record =
        convert.convertToExternalCommunicationDataList(map, list)[0].value<Record>();
    QCOMPARE(int(record.getCommuError()), code);
    // Each command keeps its own result.
    const QVariant a = record.commandClassMap().value("A").result;
    // A read reply stores its result as a long long. The type therefore tells whether A was read,
    // whatever code B gave the record.
    QCOMPARE(a.userType() == QMetaType::LongLong, first == "RES_SET_SHUTDOWN_OPTION{0}");
}

void tst_ConvertUIData::replyListFollowsTheRequest()
{
    CommandClass raw = command("SEND_UPS_RAW_COMMAND", "UPSController",
                               CommandClass::SEND_ARGUMENTS, {QString("SN1"), QString("Q1")});
    // This item is in no order list and the items flag is off, so it is not sent. It must still be
    // there after the reply is merged in.
    raw.itemMap.insert("ITEM_FROM_CONSOLE", 3);
    const QList<QVariant> list = {recordOf({{"RAW", raw}}, "DATA_ID_COMMAND_SEND"),
                                  QVariant(QString("not a record")), recordOf({}, "DATA_ID_EMPTY")};
    CommunicationDataMap map = convert.convertToCommunicationDataList(list);
    QCOMPARE(int(map.size()), 1);
    QCOMPARE(
        QByteArray::fromStdString(map.at("RAW").requestText),
        transfer("UPSController", "SEND_UPS_RAW_COMMAND(\"SN1\",\"Q1\")", "SEND_UPS_RAW_COMMAND"));
    map.at("RAW").replyText = "RES_SEND_UPS_RAW_COMMAND{0}{\"(230.0\"}";

    const QList<QVariant> replies = convert.convertToExternalCommunicationDataList(map, list);
    QCOMPARE(replies.size(), 3);
    // The foreign value and the empty record are answered with records too, so replies and
    // requests share positions.
    for (const QVariant &reply : replies)
        QCOMPARE(reply.userType(), qMetaTypeId<Record>());
    const Record first = replies[0].value<Record>();
    QCOMPARE(first.screenID(), QString("DATA_ID_COMMAND_SEND"));
    QCOMPARE(int(first.getCommuError()), 0);
    const CommandClass converted = first.commandClassMap().value("RAW");
    // Reply values are merged into the request's command: new items are added, and earlier items
    // and arguments stay.
    QCOMPARE(converted.result, QVariant(qlonglong(0)));
    QCOMPARE(converted.itemMap.value("ITEM_COMMAND_SEND_RAW"), QVariant(QString("(230.0")));
    QCOMPARE(converted.itemMap.value("ITEM_FROM_CONSOLE"), QVariant(3));
    QCOMPARE(converted.argument2, QVariant(QString("Q1")));

    const Record foreign = replies[1].value<Record>();
    QCOMPARE(int(foreign.getCommuError()), -1);
    QVERIFY(foreign.commandClassMap().isEmpty());
    const Record empty = replies[2].value<Record>();
    QCOMPARE(empty.screenID(), QString("DATA_ID_EMPTY"));
    QCOMPARE(int(empty.getCommuError()), -1);
    // The first record's code 0 is enough here, although the other two hold -1.
    QVERIFY(convert.isLoginStatus(replies));

    // A missing reply entry counts as an empty reply.
    const QList<QVariant> unanswered =
        convert.convertToExternalCommunicationDataList(CommunicationDataMap(), list);
    QCOMPARE(int(unanswered[0].value<Record>().getCommuError()), -3);
}

void tst_ConvertUIData::secretsComeBackAsEmptyTexts_data()
{
    QTest::addColumn<QString>("item");
    for (const char *item :
         {"ITEM_LOGIN_PASS", "ITEM_USER_ACCESS_PASSWORD", "ITEM_SCRIPT_SETTING_LOGIN_USER_ID_GET",
          "ITEM_SCRIPT_SETTING_LOGIN_USER_PASSWORD_GET",
          "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_ID_GET",
          "ITEM_SCRIPT_SETTING_LOGIN_ADM_USER_PASSWORD_GET"})
        QTest::newRow(item) << QString::fromLatin1(item);
}

// A blanked secret reaches the console as the empty text "", not as a null
// text, on the wire as in memory; other items keep their values.
void tst_ConvertUIData::secretsComeBackAsEmptyTexts()
{
    QFETCH(QString, item);
    // QVariant can stream a custom type only once the type is registered, so this has to come
    // before the frame is encoded.
    registerRecordMetaTypes();
    // The values sit in itemMap without an order list, so they are not part of the request text.
    const CommandClass get =
        command("GET_SCRIPT_SETTING", "ScriptExecutionController", CommandClass::SEND_ARGUMENTS,
                {1}, {}, {{item, QString("secret")}, {"ITEM_OTHER", QString("kept")}});
    const QList<QVariant> list = {recordOf({{"GET", get}})};
    // No reply is given, so the items coming back are the request's own, and these are blanked as
    // well.
    const QList<QVariant> replies =
        convert.convertToExternalCommunicationDataList(CommunicationDataMap(), list);
    QVariant id;
    QVariantList read;
    const QByteArray frame = ConsoleLinkFrame::encode(0, replies);
    QVERIFY(ConsoleLinkFrame::decodeBody(frame.mid(ConsoleLinkFrame::kHeaderSize), &id, &read));
    // The same checks run on the list in memory and on the one read back from the frame.
    for (const QVariantList &got : {replies, read}) {
        const CommandClass blanked = got.value(0).value<Record>().commandClassMap().value("GET");
        const QVariant value = blanked.itemMap.value(item);
        QCOMPARE(value.userType(), int(QMetaType::QString));
        // QString compares null and "" as equal, so the comparison below could not tell them
        // apart.
        QVERIFY(!value.toString().isNull());
        QCOMPARE(value.toString(), QString(""));
        QCOMPARE(blanked.itemMap.value("ITEM_OTHER"), QVariant(QString("kept")));
    }
}

// An empty list, a value that is no record and an unprocessed record each count as not logged on.
void tst_ConvertUIData::loginStatusOfEmptyOrForeignReplies()
{
    QVERIFY(!convert.isLoginStatus({}));
    QVERIFY(!convert.isLoginStatus({QVariant(0)}));
    QVERIFY(!convert.isLoginStatus({QVariant::fromValue(Record())})); // never processed
    QVERIFY(!convert.isTransferCommand("GET_AGENT_LIST"));
    QVERIFY(!convert.isTransferCommand("SEARCH_AGENT"));
    // Names are compared with their case, so the lower-case spelling is not one of the plain
    // commands.
    QVERIFY(convert.isTransferCommand("search_agent"));
}

QTEST_GUILESS_MAIN(tst_ConvertUIData)
#include "tst_convertuidata.moc"
