/*
 * Checks the binary form of the records, both the exact bytes written and the behaviour on input
 * that is cut short or forged. Golden hex texts fix the layout, round trips show that reading
 * restores what was written, and writeVariantMap is compared with Qt's own map operator. The
 * remaining tests hand damaged bytes to the readers, which must set an error status, leave the
 * affected fields empty and neither reserve memory by a count they have not checked nor recurse
 * without limit. The helpers write and reader use stream version 16 on both sides; initTestCase
 * must run first.
 */
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "EventData.h"
#include "ExternalCommunicationDataClass.h"
#include "RecordStreaming.h"

#include <QtTest>

namespace {

// The fields of the small command that the golden bytes below describe.
CommandClass smallCommand()
{
    // SMALL_COMMAND_HEX is written out by hand from these values, so a change here needs the same
    // change there.
    CommandClass command("A", "B", "C");
    command.sendFlags = 3;
    command.setItemOrderList({"G"});
    command.itemMap.insert("G", 1);
    command.itemMap.insert("S", 2);
    command.listMap.insert("L", {});
    return command;
}

// QDataStream version 16, big-endian: strings are a byte count and UTF-16.
const char SMALL_COMMAND_HEX[] = "00000002"
                                 "0041" // commandName "A"
                                 "00000002"
                                 "0042" // itemName "B"
                                 "00000002"
                                 "0043"     // destination "C"
                                 "00000000" // reservedNumber
                                 "00000000" // reservedText, empty (not null)
                                 "0000000a"
                                 "00"
                                 "00000000" // argument1: empty string
                                 "0000000a"
                                 "00"
                                 "00000000" // argument2
                                 "0000000a"
                                 "00"
                                 "00000000" // argument3
                                 "00000002"
                                 "00"
                                 "ffffffff" // result: int -1
                                 "00000003" // sendFlags
                                 "00000001"
                                 "00000002"
                                 "0047"     // itemOrder ["G"]
                                 "00000002" // itemMap, greatest key first:
                                 "00000002"
                                 "0053"
                                 "00000002"
                                 "00"
                                 "00000002" // "S" -> 2
                                 "00000002"
                                 "0047"
                                 "00000002"
                                 "00"
                                 "00000001" // "G" -> 1
                                 "00000001"
                                 "00000002"
                                 "004c"
                                 "00000000"; // listMap "L" -> []

// Gives the bytes that writer puts on a version 16 stream; the tests compare them or feed them
// back through reader.
QByteArray write(const std::function<void(QDataStream &)> &writer)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(16);
    writer(stream);
    return bytes;
}

// The caller owns the stream and puts it into a QScopedPointer. The stream keeps its own share of
// the bytes, so a temporary such as bytes.left(length) may be passed.
QDataStream *reader(const QByteArray &bytes)
{
    auto *stream = new QDataStream(bytes);
    stream->setVersion(16);
    return stream;
}

// A command whose fields all differ from the defaults, with records nested in
// its list rows and variants of the kinds the console sends.
CommandClass richCommand()
{
    CommandClass command("SET_SCHEDULE", "ITEM_LAST", "SchedulerComponent");
    command.reservedNumber = -7;
    // Three UTF-8 bytes that form one character outside Latin-1, so a detour through an 8-bit
    // encoding would show.
    command.reservedText = QString::fromUtf8("\xe6\x97\xa5 text");
    command.argument1 = 42;
    command.argument2 = QVariantList{1, "two", QVariantList{3.5}};
    // Holds an empty string next to a null one; the stream keeps them apart, and so must the
    // reader.
    command.argument3 = QStringList{"a", "", QString()};
    command.result = QVariant(QVariant::Int); // a null int, as a failed read leaves it
    command.sendFlags = 2;
    // Deliberately not in alphabetical order: the list has to keep its own sequence, whereas the
    // item map sorts its keys.
    command.setItemOrderList({"ITEM_B", "ITEM_A"});
    command.itemMap.insert("ITEM_A", QVariantMap{{"k", true}});
    command.itemMap.insert("ITEM_B", QString());
    CommandClass row;
    row.itemMap.insert("ITEM_ROW", "value");
    CommandClass outer;
    // Makes a second level of nesting: the command's list holds outer, whose own list holds row.
    outer.listMap.insert("LIST_INNER", {QVariant::fromValue(row)});
    command.listMap.insert("LIST_ROWS", {QVariant::fromValue(row), QVariant::fromValue(outer)});
    command.listMap.insert("LIST_EMPTY", {});
    return command;
}

// The single fields come first so that a failure names the field that differs. QCOMPARE only
// returns from this function, so the calling test goes on after a mismatch here.
void compareCommands(const CommandClass &actual, const CommandClass &expected)
{
    QCOMPARE(actual.commandName, expected.commandName);
    QCOMPARE(actual.itemName, expected.itemName);
    QCOMPARE(actual.destination, expected.destination);
    QCOMPARE(actual.reservedNumber, expected.reservedNumber);
    QCOMPARE(actual.reservedText, expected.reservedText);
    QCOMPARE(actual.sendFlags, expected.sendFlags);
    QCOMPARE(actual.itemOrder, expected.itemOrder);
    QCOMPARE(actual.itemMap.keys(), expected.itemMap.keys());
    QCOMPARE(actual.listMap.keys(), expected.listMap.keys());
    // Everything else, nested records included, shows in the bytes.
    QCOMPARE(write([&](QDataStream &s) { s << actual; }),
             write([&](QDataStream &s) { s << expected; }));
}

} // namespace

class tst_RecordStream : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goldenCommand();
    void goldenRequestInVariant();
    void itemMapsWriteAsQtWritesThem_data();
    void itemMapsWriteAsQtWritesThem();
    void commandRoundTrip();
    void requestRoundTripThroughQtVariant();
    void dataClassRoundTrip();
    void eventDataRoundTrip();
    void truncatedStream();
    void forgedCounts_data();
    void forgedCounts();
    void deepNesting();
    void hostileArgument_data();
    void hostileArgument();
};

void tst_RecordStream::initTestCase()
{
    // Runs before the other slots. The object itself is dropped at once; the tests rely on what
    // its constructor has set up for the process.
    ConvertUtils registration;
}

void tst_RecordStream::goldenCommand()
{
    const CommandClass command = smallCommand();
    // toHex gives lower-case digits, so the golden text has to use them too.
    QCOMPARE(write([&](QDataStream &s) { s << command; }).toHex(), QByteArray(SMALL_COMMAND_HEX));
}

void tst_RecordStream::goldenRequestInVariant()
{
    ExternalCommunicationDataClass request; // a new record: commuError -1
    request.setScreenID("S");
    request.setCommandClassMap({{"A", smallCommand()}});
    // The type name is written with its length in bytes, including the closing NUL: 30 characters
    // and one more make 31, or 1f. Changing the name of the class would change these bytes and
    // break the exchange with a peer that expects the old ones.
    const QByteArray expected =
        QByteArray("00000400"
                   "00") // user type, not null
        + "0000001f" + QByteArray("ExternalCommunicationDataClass").toHex() + "00" // name and NUL
        + "00000002"
          "0053" // screenID "S"
        + "00000001"
          "00000002"
          "0041" +
        SMALL_COMMAND_HEX // one command under "A"
        + "ffffffff";     // commuError -1
    QCOMPARE(write([&](QDataStream &s) { s << QVariant::fromValue(request); }).toHex(), expected);
}

void tst_RecordStream::itemMapsWriteAsQtWritesThem_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("byteOrder");

    // The 64-bit value is minus 2 to the power of 40 and does not fit into 32 bits, so a writer
    // that narrows it is caught. One key and one text hold a character outside ASCII.
    const QVariantMap plain{
        {"STRUCT_DATALOG_DATE", QString("2017-03-04 05:06:07")},
        {"STRUCT_DATALOG_INPUT_VOLTAGE", qlonglong(-1099511627776)},
        {"NUMBER", -7},
        {QString::fromUtf8("\xe6\x97\xa5"), QString::fromUtf8("\xe6\x97\xa5 text")}};
    // A null variant still has a type and a null mark on the stream, and a null text is not the
    // same as an empty one. The empty key checks that keys are not skipped for having no
    // characters.
    const QVariantMap nulls{{"NULL INT", QVariant(QVariant::Int)},
                            {"NULL 64-BIT", QVariant(QVariant::LongLong)},
                            {"NULL TEXT", QVariant(QString())},
                            {"EMPTY TEXT", QVariant(QString(""))},
                            {"", 1}};
    // Adds a double and a list to the plain texts and integers, so that a map with mixed types is
    // written correctly as a whole.
    QVariantMap mixed = plain;
    mixed.insert("DOUBLE", 3.25);
    mixed.insert("LIST", QVariantList{1, "a"});
    const int big = QDataStream::BigEndian;
    // Qt_5_4 is stream version 16, the one that the other tests here use.
    QTest::newRow("plain values") << plain << int(QDataStream::Qt_5_4) << big;
    QTest::newRow("null values, empty text and key") << nulls << int(QDataStream::Qt_5_4) << big;
    QTest::newRow("empty map") << QVariantMap() << int(QDataStream::Qt_5_4) << big;
    QTest::newRow("other types among them") << mixed << int(QDataStream::Qt_5_4) << big;
    QTest::newRow("newer stream") << plain << int(QDataStream::Qt_5_15) << big;
    QTest::newRow("little-endian stream")
        << nulls << int(QDataStream::Qt_5_4) << int(QDataStream::LittleEndian);
    // Streams before 5.0 number some variant types differently, so the type numbers of version 16
    // must not be written blindly.
    QTest::newRow("stream older than 5.0") << nulls << int(QDataStream::Qt_4_8) << big;
}

void tst_RecordStream::itemMapsWriteAsQtWritesThem()
{
    QFETCH(QVariantMap, map);
    QFETCH(int, version);
    QFETCH(int, byteOrder);
    // Like write, but with version and byte order taken from the row.
    const auto bytes = [&](const std::function<void(QDataStream &)> &writer) {
        QByteArray written;
        QDataStream stream(&written, QIODevice::WriteOnly);
        stream.setVersion(version);
        stream.setByteOrder(QDataStream::ByteOrder(byteOrder));
        writer(stream);
        return written.toHex();
    };
    // The expected side is Qt's operator at run time and not a stored text. The output must match
    // it byte for byte, the order of the keys included, because it is read back by Qt's reader or
    // an equal of it.
    QCOMPARE(bytes([&](QDataStream &s) { RecordStreaming::writeVariantMap(s, map); }),
             bytes([&](QDataStream &s) { s << map; }));
}

void tst_RecordStream::commandRoundTrip()
{
    const CommandClass command = richCommand();
    const QByteArray bytes = write([&](QDataStream &s) { s << command; });
    QScopedPointer<QDataStream> in(reader(bytes));
    // Starts with old contents: if reading only added to the map, the key STALE would survive and
    // the key comparison would fail.
    CommandClass read("old", "old", "old");
    read.itemMap.insert("STALE", 1);
    *in >> read;
    QCOMPARE(in->status(), QDataStream::Ok);
    // The reader must take exactly the bytes of one command; with bytes left over or read too far,
    // a record that follows in the same stream would be misread.
    QVERIFY(in->atEnd());
    compareCommands(read, command);
    // The value of a null int reads as 0 as well, so only this check tells a failed read from a
    // real zero.
    QVERIFY(read.result.isNull());
    // Element 2 of the outer list is itself a list, whose only element is 3.5.
    QCOMPARE(read.argument2.toList().at(2).toList().at(0).toDouble(), 3.5);
    const QVariantList rows = read.listMap.value("LIST_ROWS");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value<CommandClass>().itemMap.value("ITEM_ROW").toString(),
             QString("value"));
    QCOMPARE(rows.at(1).value<CommandClass>().listMap.value("LIST_INNER").size(), 1);
}

// The console link reads its frames with Qt's own variant reader, which hands
// the record to the registered operator.
void tst_RecordStream::requestRoundTripThroughQtVariant()
{
    DataClass entry("DATA_ID_SET_SCHEDULE", "NOT_DATA");
    CommandClass command = richCommand();
    entry.commandMap.insert(command.commandName, &command);
    ExternalCommunicationDataClass request(entry);
    // A value other than the default, so that the comparison below fails if the field is not
    // carried over.
    request.setCommuError(ExternalCommunicationDataClass::COMMU_ERROR_STATE_SHUTDOWN);

    const QByteArray bytes = write([&](QDataStream &s) { s << QVariant::fromValue(request); });
    QScopedPointer<QDataStream> in(reader(bytes));
    QVariant variant;
    *in >> variant;
    QCOMPARE(in->status(), QDataStream::Ok);
    // The variant must come back with the record type itself; with another type, value() would
    // return a default record and the id below would not match.
    const auto read = variant.value<ExternalCommunicationDataClass>();
    QCOMPARE(read.screenID(), QString("DATA_ID_SET_SCHEDULE"));
    QCOMPARE(read.getCommuError(), ExternalCommunicationDataClass::COMMU_ERROR_STATE_SHUTDOWN);
    QCOMPARE(read.commandClassMap().keys(), QStringList{"SET_SCHEDULE"});
    compareCommands(read.commandClassMap().value("SET_SCHEDULE"), command);
}

void tst_RecordStream::dataClassRoundTrip()
{
    CommandClass first = smallCommand();
    CommandClass second = richCommand();
    QByteArray bytes;
    {
        // The entry lives only in this block, so the reading below has nothing but the bytes to
        // work from.
        DataClass entry("SCREEN_ID_TOP", "qrc:/qml/Top.qml", true, false);
        entry.commandMap.insert("A", &first);
        entry.commandMap.insert("SET_SCHEDULE", &second);
        entry.itemMap.insert("ITEM_OWN", 3);
        entry.listMap.insert("LIST_OWN", {QVariant::fromValue(first)});
        bytes = write([&](QDataStream &s) { s << entry; });
    }
    // Declared outside the next block so that it outlives the entry that did the reading.
    DataClass copy;
    {
        QScopedPointer<QDataStream> in(reader(bytes));
        DataClass read;
        *in >> read;
        QCOMPARE(in->status(), QDataStream::Ok);
        QCOMPARE(read.id, QString("SCREEN_ID_TOP"));
        QVERIFY(read.displayed);
        QVERIFY(!read.periodicUpdate);
        copy = read;
    }
    // The commands read live on with the copy of the entry that read them.
    QCOMPARE(copy.commandMap.keys(), (QStringList{"A", "SET_SCHEDULE"}));
    // The commands must be new objects made by the reader, not pointers to the ones that were
    // written.
    QVERIFY(copy.commandMap.value("A") != &first);
    compareCommands(*copy.commandMap.value("A"), first);
    compareCommands(*copy.commandMap.value("SET_SCHEDULE"), second);
    // Covers the entry's own item and list maps, which are not compared one by one above.
    QCOMPARE(write([&](QDataStream &s) { s << copy; }), bytes);
}

void tst_RecordStream::eventDataRoundTrip()
{
    EventData event;
    event.target = "SCREEN_ID_TOP";
    event.value = "3";
    event.index = 2;
    const QByteArray bytes = write([&](QDataStream &s) { s << QVariant::fromValue(event); });
    QScopedPointer<QDataStream> in(reader(bytes));
    QVariant variant;
    *in >> variant;
    // Goes through convToEventData as well, so the streamed variant must have the very type that
    // the unwrapping looks for.
    const EventData read = ConvertUtils().convToEventData(variant);
    QCOMPARE(read.target, QString("SCREEN_ID_TOP"));
    QCOMPARE(read.value, QString("3"));
    QCOMPARE(read.index, 2);
}

// A cut stream fails, and the fields it no longer delivers are empty rather
// than left from before.
void tst_RecordStream::truncatedStream()
{
    const QByteArray bytes = write([&](QDataStream &s) { s << richCommand(); });
    // The cuts fall before the first byte, inside the first length, inside the first string (28
    // bytes with its length), in the middle, and one byte before the end.
    for (int length : {0, 3, 20, int(bytes.size()) / 2, int(bytes.size()) - 1}) {
        QScopedPointer<QDataStream> in(reader(bytes.left(length)));
        // Starts with sendFlags 3 and a list entry, so a field that the reader forgets to clear is
        // visible.
        CommandClass read = smallCommand();
        *in >> read;
        QVERIFY2(in->status() != QDataStream::Ok, qPrintable(QString::number(length)));
        // The list map is written last, so none of these cuts delivers it completely, and a partly
        // read one must not be kept.
        QVERIFY(read.listMap.isEmpty());
        // The three leading strings alone take 28 + 22 + 40 = 90 bytes, so the cuts at 0, 3 and 20
        // cannot reach sendFlags, and it must have been reset to 0. Longer cuts may deliver the
        // real value.
        QVERIFY(read.sendFlags == 0 || length > 60);
    }
}

void tst_RecordStream::forgedCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("record"); // 0 command, 1 request, 2 data class

    // The largest positive 32-bit count, 2147483647, always followed by a few bytes at most.
    const QByteArray huge = "7fffffff";
    // The start of a command up to its arguments: commandName "A", then empty itemName and
    // destination, reservedNumber 0 and an empty reservedText.
    const QByteArray head = QByteArray("00000002"
                                       "0041") +
                            "00000000"
                            "00000000"
                            "00000000"
                            "00000000";
    // Three arguments that are empty strings, followed by the result as an int of -1. With head in
    // front, the next field is sendFlags.
    const QByteArray args = QByteArray("0000000a"
                                       "00"
                                       "00000000")
                                .repeated(3) +
                            "00000002"
                            "00"
                            "ffffffff";
    const QByteArray flags = "00000000";
    const QByteArray none = "00000000";

    QTest::newRow("item order") << QByteArray::fromHex(head + args + flags + huge + "0000") << 0;
    QTest::newRow("item map") << QByteArray::fromHex(head + args + flags + none + huge + "0000")
                              << 0;
    QTest::newRow("list map") << QByteArray::fromHex(head + args + flags + none + none + huge) << 0;
    // The outer count of 1 is honest and its key "L" is complete; the forged count belongs to the
    // list behind it, so checking the map's count is not enough.
    QTest::newRow("list in list map") << QByteArray::fromHex(head + args + flags + none + none +
                                                             "00000001"
                                                             "00000002"
                                                             "004c" +
                                                             huge)
                                      << 0;
    // Qt's own reader reserves a variant list by its count.
    QTest::newRow("variant list in an argument") << QByteArray::fromHex(head +
                                                                        "00000009"
                                                                        "00" +
                                                                        huge + "0000000000")
                                                 << 0;
    QTest::newRow("string list in an argument") << QByteArray::fromHex(head +
                                                                       "0000000b"
                                                                       "00" +
                                                                       huge + "0000000000")
                                                << 0;
    // One item with the key "I" whose value is a variant map with the forged count, so the check
    // has to reach into the values as well.
    QTest::newRow("variant map in an item") << QByteArray::fromHex(head + args + flags + none +
                                                                   "00000001"
                                                                   "00000002"
                                                                   "0049"
                                                                   "00000008"
                                                                   "00" +
                                                                   huge)
                                            << 0;
    // The forged count sits in argument1 of a command that is itself a row in a list. The failure
    // must pass out through the inner record, so that the outer list map ends up empty too.
    QTest::newRow("row list inside a record in a list")
        << QByteArray::fromHex(head + args + flags + none + none +
                               "00000001"
                               "00000002"
                               "004c"
                               "00000001"
                               "00000400"
                               "00"
                               "0000000d" +
                               QByteArray("CommandClass").toHex() + "00" + head +
                               "00000009"
                               "00" +
                               huge)
        << 0;
    QTest::newRow("request commands") << QByteArray::fromHex("00000002"
                                                             "0053" +
                                                             huge + "ffffffff")
                                      << 1;
    // An entry starts with its id, its url and two flags of one byte each; the count of its
    // commands follows.
    QTest::newRow("entry commands") << QByteArray::fromHex("00000002"
                                                           "0053"
                                                           "00000002"
                                                           "0055"
                                                           "00"
                                                           "00" +
                                                           huge)
                                    << 2;
    // No forged count here: the name has no registered type behind it, and its length 4 includes
    // the NUL. The reader cannot know how many bytes to skip, so it has to stop.
    QTest::newRow("unknown user type") << QByteArray::fromHex(head +
                                                              "00000400"
                                                              "00"
                                                              "00000004" +
                                                              QByteArray("Nob").toHex() + "00")
                                       << 0;
}

// Counts that the bytes cannot hold are refused before anything is reserved
// for them (run under AddressSanitizer as well).
void tst_RecordStream::forgedCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, record);
    QScopedPointer<QDataStream> in(reader(bytes));
    if (record == 0) {
        CommandClass read;
        *in >> read;
        QVERIFY(read.itemOrder.isEmpty());
        QVERIFY(read.itemMap.isEmpty());
        QVERIFY(read.listMap.isEmpty());
        // An argument may be left invalid or as an empty list; either way no elements may have
        // been made from the forged count. In rows with text arguments this holds as well, since a
        // text converts to an empty list.
        QVERIFY(!read.argument1.isValid() || read.argument1.toList().isEmpty());
    } else if (record == 1) {
        ExternalCommunicationDataClass read;
        *in >> read;
        QVERIFY(read.commandClassMap().isEmpty());
    } else {
        DataClass read;
        *in >> read;
        QVERIFY(read.commandMap.isEmpty());
    }
    // The status must be corrupt data and not past the end: that shows the count was turned down
    // as such, instead of the reader running on until the bytes gave out.
    QCOMPARE(in->status(), QDataStream::ReadCorruptData);
}

void tst_RecordStream::deepNesting()
{
    // Lists inside lists far deeper than any record goes: refused, not a stack overflow.
    QByteArray bytes = QByteArray::fromHex("00000002"
                                           "0041"
                                           "00000000"
                                           "00000000"
                                           "00000000"
                                           "00000000");
    // One level is 9 bytes: the type of a variant list, the null mark and a count of 1. Each count
    // is true, so a count check lets it pass and only a depth limit can stop it.
    const QByteArray level = QByteArray::fromHex("00000009"
                                                 "00"
                                                 "00000001");
    // Makes 1.8 million bytes. With one nested call or more per level, unlimited recursion would
    // use up the stack.
    bytes += level.repeated(200000);
    QScopedPointer<QDataStream> in(reader(bytes));
    CommandClass read;
    *in >> read;
    QCOMPARE(in->status(), QDataStream::ReadCorruptData);
    // The levels read before the limit must be dropped; the argument may not hold a partly built
    // list.
    QVERIFY(!read.argument1.isValid());
}

void tst_RecordStream::hostileArgument_data()
{
    QTest::addColumn<QByteArray>("argument");

    // A complete variant header for a list, so it can stand wherever a variant is expected.
    const QByteArray hugeList = QByteArray::fromHex("0000000900"
                                                    "7fffffff");
    // Builds a variant of a user type: the type number and null mark, then the name, which the
    // stream writes with its length and NUL, then the payload. Append mode keeps the header in
    // front.
    auto userType = [](const QByteArray &name, const QByteArray &payload) {
        QByteArray bytes = QByteArray::fromHex("0000040000");
        QDataStream out(&bytes, QIODevice::Append);
        out << name.constData();
        return bytes + payload;
    };
    // The forged list is wrapped in one more variant, so the inner variant has to be read under
    // the same checks as the outer one.
    QTest::newRow("variant holding a variant (type 41)")
        << QByteArray::fromHex("0000002900") + hugeList;
    // Each level takes only 5 bytes and has no count at all, so the depth limit must cover
    // variants in variants as well as lists. The innermost variant is an invalid one.
    QTest::newRow("variants in variants 100000 deep")
        << QByteArray::fromHex("0000002900").repeated(100000) + QByteArray::fromHex("0000000000");
    // Qt looks up user types by name, and these names belong to built-in types. Accepting them
    // would hand the forged count to Qt's own loaders, past the check made for the type numbers.
    for (const char *name : {"QVariantList", "QStringList", "QByteArrayList"})
        QTest::newRow(qPrintable(QStringLiteral("user type named %1").arg(name)))
            << userType(name, QByteArray::fromHex("7fffffff"));
    QTest::newRow("user type named QVariant") << userType("QVariant", hugeList);
    // Day and time are valid, so the zone name alone must be the reason for the refusal.
    QTest::newRow("date-time in an unknown zone") << QByteArray::fromHex("0000001000"
                                                                         "0000000000256859"
                                                                         "00000000"
                                                                         "03"
                                                                         "00000006"
                                                                         "004e006f0062");
}

// A record's variants go through the bounded reader: no way around its
// count check, depth limit or zone check (run under AddressSanitizer too).
void tst_RecordStream::hostileArgument()
{
    QFETCH(QByteArray, argument);
    // Ends right before argument1, so the bytes of the row are read as that argument.
    const QByteArray head = QByteArray::fromHex("00000002"
                                                "0041"
                                                "00000000"
                                                "00000000"
                                                "00000000"
                                                "00000000");
    QScopedPointer<QDataStream> in(reader(head + argument));
    CommandClass read;
    // A valid old value, so that the last check fails if the reader stops without clearing the
    // argument.
    read.argument1 = QStringLiteral("stale");
    *in >> read;
    QCOMPARE(in->status(), QDataStream::ReadCorruptData);
    QVERIFY(!read.argument1.isValid());
}

QTEST_GUILESS_MAIN(tst_RecordStream)
#include "tst_recordstream.moc"
