/*
 * Checks the record types that pass between the console's dictionary and its link: their defaults,
 * what copies share, and how they survive being wrapped in a QVariant. A request is built from a
 * DataClass entry and copies its commands; convertToDataClass then writes a reply back through the
 * pointers that the entry holds. Entry is the common fixture, and bytesOf compares whole commands
 * through their stream form. Tests that change commands build their own Entry, so no test depends
 * on the order of the others, apart from initTestCase.
 */
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"

#include <QtTest>

namespace {

// Serves as a comparison of whole commands, since a difference in a streamed field shows in the
// bytes. The stream version is set so that both sides are written the same way whatever Qt the
// tests run on.
QByteArray bytesOf(const CommandClass &command)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(16);
    stream << command;
    return bytes;
}

// A dictionary entry with two commands, as the console's table holds them.
struct Entry
{
    // The map in data holds plain pointers to these two members. They are declared before data and
    // so outlive it. Copying an Entry would leave the copy's map pointing at the commands of the
    // original.
    CommandClass status{"GET_UPS_STATUS", "ITEM_LAST", "UPSController"};
    CommandClass battery{"GET_BATTERY_INFO", "ITEM_LAST", "UPSController"};
    DataClass data{"DATA_ID_UPS", "NOT_DATA"};

    Entry()
    {
        for (CommandClass *command : {&status, &battery}) {
            command->sendFlags = 1;
            command->setItemOrderList({"ITEM_A"});
            command->itemMap.insert("ITEM_A", 0);
            command->argument1 = "UPS1";
            // The key is the command's own name; the tests use it to find the same command in the
            // entry, the request and the reply.
            data.commandMap.insert(command->commandName, command);
        }
    }
};

} // namespace

class tst_Records : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults();
    void copies();
    void requestFromEntry();
    void replyIntoEntry();
    void replyLacksCommand();
    void replyRefused_data();
    void replyRefused();
    void unwrapOtherTypes();
    void unwrapLists();
    void wrappedEntrySharesCommands();
};

void tst_Records::initTestCase()
{
    // Qt Test runs this slot before the others. The object is gone at the end of the slot, so what
    // matters is only the lasting effect of its constructor.
    ConvertUtils registration;
}

void tst_Records::defaults()
{
    const CommandClass command;
    // Empty and null are different here: QDataStream writes the length 0 for an empty string but
    // ffffffff for a null one, so a null default would change the bytes sent.
    QVERIFY(!command.commandName.isNull() && command.commandName.isEmpty());
    QVERIFY(!command.reservedText.isNull());
    for (const QVariant &argument : {command.argument1, command.argument2, command.argument3}) {
        QCOMPARE(argument.userType(), int(QMetaType::QString));
        QVERIFY(argument.toString().isEmpty());
    }
    QCOMPARE(command.result, QVariant(-1));

    const DataClass data;
    // Unlike the texts of a command, id and url of a new entry are null.
    QVERIFY(data.id.isNull() && data.url.isNull());
    // The fourth argument is displayed, the fifth periodicUpdate.
    const DataClass screen("SCREEN_ID_TOP", "qrc:/qml/Top.qml", true, false);
    QVERIFY(screen.displayed && !screen.periodicUpdate);

    const ExternalCommunicationDataClass request;
    QVERIFY(request.screenID().isNull());
    QCOMPARE(request.getCommuError(), ExternalCommunicationDataClass::COMMU_ERROR_NO_REPLY);
}

void tst_Records::copies()
{
    // A data class copy shares the commands; a command copy shares nothing.
    Entry entry;
    // Declared before the copy so that the copy is destroyed first and leaves its parent; in the
    // other order the parent would delete an object that lives on the stack.
    QObject parent;
    DataClass copy(entry.data, &parent);
    QCOMPARE(copy.parent(), &parent);
    // The write goes through the pointer in the copied map and therefore lands in entry.status
    // itself.
    copy.commandMap.value("GET_UPS_STATUS")->result = 0;
    QCOMPARE(entry.status.result, QVariant(0));

    CommandClass commandCopy(entry.status);
    QCOMPARE(commandCopy.parent(), nullptr);
    commandCopy.itemMap.insert("ITEM_A", 5);
    commandCopy.listMap.insert("LIST_X", {1});
    QCOMPARE(entry.status.itemMap.value("ITEM_A"), QVariant(0));
    QVERIFY(entry.status.listMap.isEmpty());

    ExternalCommunicationDataClass request(entry.data);
    ExternalCommunicationDataClass requestCopy;
    requestCopy = request;
    // The map is changed as a copy and has to be set back. The assigned record then holds 9, while
    // the one it was assigned from must not notice.
    auto map = requestCopy.commandClassMap();
    map["GET_UPS_STATUS"].result = 9;
    requestCopy.setCommandClassMap(map);
    // The expected 0 is the result written through the copied entry above, before the request was
    // built.
    QCOMPARE(request.commandClassMap().value("GET_UPS_STATUS").result, QVariant(0));
}

void tst_Records::requestFromEntry()
{
    Entry entry;
    // The key sorts before the two real commands, so a null pointer is met first and must be left
    // out without ending the copying.
    entry.data.commandMap.insert("A_BROKEN", nullptr); // never dereferenced
    const ExternalCommunicationDataClass request(entry.data);
    QCOMPARE(request.screenID(), QString("DATA_ID_UPS"));
    QCOMPARE(request.getCommuError(), ExternalCommunicationDataClass::COMMU_ERROR_NO_REPLY);
    QCOMPARE(request.commandClassMap().keys(), (QStringList{"GET_BATTERY_INFO", "GET_UPS_STATUS"}));
    QCOMPARE(bytesOf(request.commandClassMap().value("GET_UPS_STATUS")), bytesOf(entry.status));
}

void tst_Records::replyIntoEntry()
{
    Entry entry;
    // A reply is made from the entry itself, which gives it the matching screen id and command
    // names; the test then changes only what an answer would bring.
    ExternalCommunicationDataClass reply(entry.data);
    auto commands = reply.commandClassMap();
    commands["GET_UPS_STATUS"].result = 0;
    commands["GET_UPS_STATUS"].itemMap.insert("ITEM_A", 230);
    CommandClass row;
    row.itemMap.insert("ITEM_ROW", "x");
    commands["GET_BATTERY_INFO"].listMap.insert("LIST_B", {QVariant::fromValue(row)});
    reply.setCommandClassMap(commands);

    QCOMPARE(reply.convertToDataClass(&entry.data), 0);
    // Written through the entry's pointers into the dictionary's own objects.
    QCOMPARE(entry.status.result, QVariant(0));
    QCOMPARE(entry.status.itemMap.value("ITEM_A"), QVariant(230));
    QCOMPARE(entry.battery.listMap.value("LIST_B").size(), 1);
    // The pointers in the map must stay the same, since other holders of these commands would
    // otherwise miss the reply.
    QCOMPARE(entry.data.commandMap.value("GET_UPS_STATUS"), &entry.status);
}

// A command the reply lacks keeps what identifies it, so the entry's next
// request still names the command and its component; only its result says
// that no answer came.
void tst_Records::replyLacksCommand()
{
    Entry entry;
    // Set to 0 first, so that the -1 expected below can only come from the conversion and not from
    // the default.
    entry.battery.result = 0;
    entry.battery.itemMap.insert("ITEM_A", 12);
    ExternalCommunicationDataClass reply(entry.data);
    auto commands = reply.commandClassMap();
    commands.remove("GET_BATTERY_INFO");
    reply.setCommandClassMap(commands);

    QCOMPARE(reply.convertToDataClass(&entry.data), 0);
    QCOMPARE(entry.battery.result, QVariant(-1));
    QCOMPARE(entry.battery.commandName, QString("GET_BATTERY_INFO"));
    QCOMPARE(entry.battery.itemName, QString("ITEM_LAST"));
    QCOMPARE(entry.battery.destination, QString("UPSController"));
    QCOMPARE(entry.battery.sendFlags, 1);
    QCOMPARE(entry.battery.itemOrder, QList<QString>{"ITEM_A"});
    QCOMPARE(entry.battery.argument1, QVariant("UPS1"));

    const ExternalCommunicationDataClass next(entry.data);
    QCOMPARE(next.commandClassMap().value("GET_BATTERY_INFO").commandName,
             QString("GET_BATTERY_INFO"));
}

// Four rows spoil the screen id and leave the commands in place; the last has the right id but an
// empty command map. Each cause must be enough to refuse the reply.
void tst_Records::replyRefused_data()
{
    QTest::addColumn<QString>("screenID");
    QTest::addColumn<bool>("withCommands");
    QTest::newRow("null screen id") << QString() << true;
    QTest::newRow("empty screen id") << QString("") << true;
    QTest::newRow("another entry") << QString("DATA_ID_OTHER") << true;
    QTest::newRow("case differs") << QString("data_id_ups") << true;
    QTest::newRow("no commands") << QString("DATA_ID_UPS") << false;
}

void tst_Records::replyRefused()
{
    QFETCH(QString, screenID);
    QFETCH(bool, withCommands);
    Entry entry;
    ExternalCommunicationDataClass reply(entry.data);
    auto commands = reply.commandClassMap();
    // The entry's commands still have the result -1, so a reply that was taken over even in part
    // would change the bytes compared below.
    for (CommandClass &command : commands)
        command.result = 0;
    reply.setCommandClassMap(withCommands ? commands : QMap<QString, CommandClass>());
    reply.setScreenID(screenID);
    const QByteArray before = bytesOf(entry.status) + bytesOf(entry.battery);

    QCOMPARE(reply.convertToDataClass(&entry.data), -1);
    // A refused reply must leave both commands exactly as they were, not just report -1.
    QCOMPARE(bytesOf(entry.status) + bytesOf(entry.battery), before);
    QCOMPARE(reply.convertToDataClass(nullptr), -1);
}

void tst_Records::unwrapOtherTypes()
{
    ConvertUtils convert;
    CommandClass command("GET_UPS_LIST", "ITEM", "UPSController");
    EventData event;
    event.target = "SCREEN_ID_TOP";
    event.index = 4;

    // Unwrapping a variant that holds another type gives a default record instead of an error, so
    // a caller has to look at the contents to tell the cases apart.
    const EventData fromCommand = convert.convToEventData(convert.convToVariant(command));
    QVERIFY(fromCommand.target.isEmpty() && fromCommand.value.isEmpty());
    QCOMPARE(fromCommand.index, 0);
    QVERIFY(convert.convToCommandClass(convert.convToVariant(event)).commandName.isEmpty());
    QVERIFY(convert.convToDataClass(QVariant(5)).id.isNull());
    QCOMPARE(convert.convToCommandClass(QVariant()).result, QVariant(-1));

    // The counterpart of the checks above: with the matching type the contents come through.
    QCOMPARE(convert.convToEventData(convert.convToVariant(event)).index, 4);
    QCOMPARE(convert.convToCommandClass(convert.convToVariant(command)).destination,
             QString("UPSController"));
}

void tst_Records::unwrapLists()
{
    ConvertUtils convert;
    const QVariantList fromStrings =
        convert.convToVariantList(convert.convToVariant(QStringList{"a", "b"}));
    QCOMPARE(fromStrings, (QVariantList{"a", "b"}));
    // Elements are converted one by one, so the number 2 arrives as the text "2".
    QCOMPARE(convert.convToStringList(convert.convToVariant(QVariantList{"x", 2})),
             (QStringList{"x", "2"}));
    // A null variant and a variant holding a record both give an empty list.
    QVERIFY(convert.convToVariantList(QVariant()).isEmpty());
    QVERIFY(convert.convToStringList(convert.convToVariant(CommandClass())).isEmpty());
}

void tst_Records::wrappedEntrySharesCommands()
{
    Entry entry;
    ConvertUtils convert;
    const DataClass unwrapped = convert.convToDataClass(convert.convToVariant(entry.data));
    QCOMPARE(unwrapped.id, QString("DATA_ID_UPS"));
    // Wrapping copies the entry but not its commands. The unwrapped entry is usable only as long
    // as the original commands exist.
    QCOMPARE(unwrapped.commandMap.value("GET_UPS_STATUS"), &entry.status);
}

QTEST_GUILESS_MAIN(tst_Records)
#include "tst_records.moc"
