// The bounded reader of variants from other processes: what Qt writes reads
// back to the same bytes, and hostile encodings are refused without
// allocating for them or recursing without end.

#include "BoundedVariantReader.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

namespace {

// The bytes are a 32-bit type id, a null flag of one byte and the value, so written(1) is 00000002
// 00 00000001. The version is fixed because the layout of some types depends on it; the reading
// side sets the same one.
QByteArray written(const QVariant &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << value;
    return bytes;
}

// A byte count followed by big-endian UTF-16 units: "x" becomes 00000002 0078.
QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << text;
    return bytes;
}

// A variant of the user type called name (as written: with its NUL), then payload.
QByteArray userType(const QByteArray &name, const QByteArray &payload)
{
    // Type id 0x400 (1024) is where Qt's user types start; the 00 after it is the null flag.
    QByteArray bytes = QByteArray::fromHex("0000040000");
    QDataStream out(&bytes, QIODevice::Append);
    out << name.constData();
    return bytes + payload;
}

// 2000-01-01 00:00:00.000 with time spec 3 (a named zone).
QByteArray dateTimeInZone(const QString &zone)
{
    return QByteArray::fromHex("0000001000"
                               "000000000025685900000000"
                               "03") +
           utf16(zone);
}

} // namespace

// Each refusal is tried on its own and, for the hostile rows, inside a list as well, since a list
// reader that ignored a failed element would return wrong data.
class TestBoundedVariantReader : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void hostileInputIsRefused_data();
    void hostileInputIsRefused();
    void everyCutIsRefused();
    void userTypesOnlyWhenGiven();
};

void TestBoundedVariantReader::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");

    const QDate date(2024, 2, 29);
    const QTime time(23, 59, 58, 999);
    QTest::newRow("invalid") << QVariant();
    // A null value keeps its type and is marked by the flag, so it must not read back as a plain 0
    // or as an invalid variant.
    QTest::newRow("null int") << QVariant(QVariant::Int);
    QTest::newRow("null string") << QVariant(QString());
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("int") << QVariant(-7);
    QTest::newRow("unsigned") << QVariant(4000000000u);
    // This is minus 2 to the power of 40, which does not survive being cut to 32 bits.
    QTest::newRow("64-bit") << QVariant(Q_INT64_C(-1099511627776));
    QTest::newRow("unsigned 64-bit") << QVariant(~qulonglong(0));
    QTest::newRow("double") << QVariant(3.25);
    QTest::newRow("char") << QVariant(QChar(0x65e5));
    QTest::newRow("text") << QVariant(QString::fromUtf8("\xe6\x97\xa5 text"));
    // The length is given because the text starts with a NUL.
    QTest::newRow("bytes") << QVariant(QByteArray("\0\x01\xff", 3));
    QTest::newRow("date") << QVariant(date);
    QTest::newRow("time") << QVariant(time);
    QTest::newRow("local date-time") << QVariant(QDateTime(date, time));
    QTest::newRow("invalid date-time") << QVariant(QDateTime());
    QTest::newRow("UTC date-time") << QVariant(QDateTime(date, time, Qt::UTC));
    QTest::newRow("date-time with offset")
        << QVariant(QDateTime(date, time, Qt::OffsetFromUTC, -34200));
    QTest::newRow("date-time in a named zone")
        << QVariant(QDateTime(date, time, QTimeZone("Europe/Berlin")));
    QTest::newRow("date-time in a fixed-offset zone")
        << QVariant(QDateTime(date, time, QTimeZone(19800)));
    // An empty string is written with length 0 and a null one with length ffffffff, so the two
    // must stay apart.
    QTest::newRow("string list") << QVariant(QStringList{"a", "", QString()});
    QTest::newRow("byte array list") << QVariant::fromValue(QByteArrayList{"x", QByteArray()});
    // Keys read again come from the reader's cache of keys: rows that share
    // them, more keys than it holds, a key too long for it and an empty one.
    const QVariantMap row{{"STRUCT_DATALOG_INPUT_VOLTAGE", 1000}, {"STRUCT_DATALOG_DATE", "x"}};
    // STRUCT_DATALOG_DATF differs from STRUCT_DATALOG_DATE in its last letter only, so a cache
    // that matched keys by length or beginning would mix them up.
    const QVariantMap otherRow{{"STRUCT_DATALOG_INPUT_VOLTAGE", 2}, {"STRUCT_DATALOG_DATF", "y"}};
    QTest::newRow("rows sharing keys") << QVariant(QVariantList{row, otherRow, row, otherRow});
    // Seven special keys and the 150 numbered ones make 157 entries, read twice so that the second
    // map meets whatever the first left in the cache.
    QVariantMap manyKeys{{"", 0},
                         {QString(70, QChar(0x65e5)), 1},
                         {"NULL INT", QVariant(QVariant::Int)},
                         {"NULL 64-BIT", QVariant(QVariant::LongLong)},
                         {"NULL TEXT", QString()},
                         {"EMPTY TEXT", QString("")},
                         {"64-BIT", qlonglong(-1099511627776)}};
    for (int i = 0; i < 150; ++i)
        manyKeys.insert(QStringLiteral("KEY_%1").arg(i), i);
    QTest::newRow("many keys") << QVariant(QVariantList{manyKeys, manyKeys});
    QTest::newRow("nested containers") << QVariant(QVariantList{
        1, QVariantMap{{"k", QVariantList{QVariantHash{{"h", 2.5}}}}}, QVariant(QVariant::Map)});
}

void TestBoundedVariantReader::roundTrip()
{
    QFETCH(QVariant, value);
    const QByteArray bytes = written(value);
    // Starts with a value, so a reader that reports success without storing anything is noticed.
    QVariant read = QStringLiteral("stale");
    QVERIFY(BoundedVariantReader::readVariant(bytes, &read));
    QCOMPARE(read.userType(), value.userType());
    QCOMPARE(read.isNull(), value.isNull());
    // Compared as bytes because equality is too lenient: a null string equals an empty one, and
    // date-times of the same instant are equal whatever their zone.
    QCOMPARE(written(read).toHex(), bytes.toHex());
}

void TestBoundedVariantReader::hostileInputIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Hex digits, not bytes, to be joined with a header before decoding. The value is 2147483647,
    // the largest signed 32-bit count, with no entries behind it.
    const QByteArray hugeCount = "7fffffff";
    const QByteArray hugeList = QByteArray::fromHex("0000000900" + hugeCount);
    QTest::newRow("byte array list of 2^31 entries")
        << QByteArray::fromHex("0000003100" + hugeCount);
    QTest::newRow("variant list of 2^31 entries") << hugeList;
    QTest::newRow("string list of 2^31 entries") << QByteArray::fromHex("0000000b00" + hugeCount);
    QTest::newRow("map of 2^31 entries") << QByteArray::fromHex("0000000800" + hugeCount);
    QTest::newRow("hash of 2^31 entries") << QByteArray::fromHex("0000001c00" + hugeCount);
    // Announces two integers: the first is whole, the second ends after its type and null flag.
    QTest::newRow("list cut inside its last element")
        << QByteArray::fromHex("0000000900000000020000000200000000010000000200");
    // The size 7ffffffe is even and thus valid for UTF-16, but only one character follows; the
    // refusal has to come from comparing it with the bytes left.
    QTest::newRow("text longer than the bytes") << QByteArray::fromHex("0000000a007ffffffe0041");
    // The key has three bytes, which cannot be whole UTF-16 units. mid(5) drops the type and flag
    // of written(1) and leaves its four value bytes, so everything but the key size is well
    // formed.
    QTest::newRow("map key of an odd size")
        << QByteArray::fromHex("000000080000000001000000034142430000000200") + written(1).mid(5);
    QTest::newRow("map key longer than the bytes")
        << QByteArray::fromHex("0000000800000000017ffffffe0041");
    QTest::newRow("map text longer than the bytes")
        << QByteArray::fromHex("00000008000000000100000002004b0000000a007ffffffe0041");
    // The value is a 64-bit number of which only three bytes are there.
    QTest::newRow("map number cut short")
        << QByteArray::fromHex("00000008000000000100000002004b0000000400000000");
    // Each level takes nine bytes, a list holding one element, around an invalid variant. The
    // encoding is complete, so only its depth, which would exhaust the stack of a recursive
    // reader, speaks against it.
    QTest::newRow("lists nested 100000 deep")
        << QByteArray::fromHex("000000090000000001").repeated(100000) +
               QByteArray::fromHex("0000000000");
    QTest::newRow("variant in a variant (type 41)") << QByteArray::fromHex("0000002900") + hugeList;
    QTest::newRow("variant in a variant holding text")
        << QByteArray::fromHex("0000002900") + written(QStringLiteral("x"));
    // Sends built-in names through the user type path, which must not become a second way to the
    // containers refused above by their type id.
    for (const char *name : {"QVariantList", "QStringList", "QByteArrayList", "QVariantMap"})
        QTest::newRow(qPrintable(QStringLiteral("user type named %1").arg(name)))
            << userType(name, QByteArray::fromHex(hugeCount));
    QTest::newRow("user type named QVariant") << userType("QVariant", hugeList);
    QTest::newRow("user type named QString") << userType("QString", utf16("x"));
    QTest::newRow("unknown user type") << userType("Nobody", QByteArray());
    // All four coordinates are present; the type alone is the reason to refuse it.
    QTest::newRow("type the protocol does not use (QRect)")
        << QByteArray::fromHex("000000130000000000000000000000000100000001");
    QTest::newRow("point vector of 2^31 points") << QByteArray::fromHex("0000004700" + hugeCount);
    QTest::newRow("unknown type id") << QByteArray::fromHex("0000ffff00");
    QTest::newRow("date-time in an unknown zone") << dateTimeInZone("No/Such_Zone");
    // Zone names serve as file names below the system's zone directory, so this one would climb
    // out of it to a device that never ends.
    QTest::newRow("date-time in a zone named by a path") << dateTimeInZone("../../../../dev/zero");
    // The name OffsetFromUtc announces a zone spelled out in the stream: id, offset, name,
    // abbreviation, country and comment. The offset 000186a0 is 100000 seconds, almost 28 hours.
    QTest::newRow("date-time in a custom zone beyond 14 hours")
        << dateTimeInZone("OffsetFromUtc") + utf16("Custom") + QByteArray::fromHex("000186a0") +
               utf16("n") + utf16("a") + QByteArray::fromHex("00000000") + utf16("c");
    QTest::newRow("date-time with an unknown time spec")
        << QByteArray::fromHex("0000001000000000000025685900000000"
                               "07");
    // Time spec 2 is an offset in seconds; 0001a5e0 is 108000, or 30 hours.
    QTest::newRow("date-time 30 hours off UTC")
        << QByteArray::fromHex("0000001000000000000025685900000000"
                               "02"
                               "0001a5e0");
}

void TestBoundedVariantReader::hostileInputIsRefused()
{
    QFETCH(QByteArray, bytes);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_4);
    QVariant read = QStringLiteral("stale");
    QVERIFY(!BoundedVariantReader(in).readVariant(read));
    // The stream has to carry the failure too, so that code reading on from it notices.
    QVERIFY(in.status() != QDataStream::Ok);
    QVERIFY(!read.isValid());

    // In a list the element fails the list.
    QDataStream inList(QByteArray::fromHex("00000002") + written(1) + bytes);
    // The list announces two elements, a valid integer and then the bad one. The integer already
    // read must not remain in the result, nor the stale entry.
    inList.setVersion(QDataStream::Qt_5_4);
    QVariantList list{QStringLiteral("stale")};
    QVERIFY(!BoundedVariantReader(inList).readVariantList(list));
    QVERIFY(list.isEmpty());
}

// Cuts one value of mixed types at every length from 0 to one byte short, so the end of the data
// falls once into each size, key, flag and number.
void TestBoundedVariantReader::everyCutIsRefused()
{
    const QVariant value = QVariantList{
        QStringLiteral("text"),
        QVariantMap{{"k", QStringList{"a", "b"}}},
        QDateTime(QDate(2020, 1, 2), QTime(3, 4), QTimeZone("Asia/Tokyo")),
        QByteArray("xy"),
        QVariantHash{{"h", QVariantList{qlonglong(1), 2.0}}},
        QVariantMap{
            {"INT", 7}, {"64-BIT", qlonglong(-5)}, {"TEXT", "x"}, {"NULL TEXT", QString()}}};
    const QByteArray bytes = written(value);
    for (int length = 0; length < bytes.size(); ++length) {
        QVariant read;
        QVERIFY2(!BoundedVariantReader::readVariant(bytes.left(length), &read),
                 qPrintable(QString::number(length)));
    }
    // The whole value is accepted, which shows that the refusals above came from the cuts. The
    // result pointer may be null when only the check matters.
    QVERIFY(BoundedVariantReader::readVariant(bytes, nullptr));
    // Bytes after the value are not part of it.
    QVERIFY(!BoundedVariantReader::readVariant(bytes + '\0', nullptr));
}

void TestBoundedVariantReader::userTypesOnlyWhenGiven()
{
    const QByteArray bytes = userType("Point", QByteArray::fromHex("00000003"));
    QVERIFY(!BoundedVariantReader::readVariant(bytes, nullptr));

    QDataStream in(bytes);
    // The function takes the payload from the stream and its return value becomes the result: 3 is
    // read and 30 returned, which tells it apart from the raw number.
    const BoundedVariantReader::UserTypes types = {{"Point", [](QDataStream &stream, bool) {
                                                        qint32 x = 0;
                                                        stream >> x;
                                                        return QVariant(x * 10);
                                                    }}};
    QVariant read;
    QVERIFY(BoundedVariantReader(in, types).readVariant(read));
    QCOMPARE(read, QVariant(30));
}

QTEST_GUILESS_MAIN(TestBoundedVariantReader)
#include "tst_boundedvariantreader.moc"
