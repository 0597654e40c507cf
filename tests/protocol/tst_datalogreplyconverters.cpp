/*
 * Feeds reply texts of the data log commands to a ConvertUIData object and states, row by row,
 * what must come out. A row holds the command name, the reply bytes, a flag that is false for
 * refused or malformed replies, the expected result, and the expected item and list maps. The
 * _data slots only build rows; the test slots hand over to checkRow, which runs once per row. The
 * helpers come as wire text on one side and expected values on the other, so a change to one side
 * needs the same change on the other.
 */
#include "ConverterTable.h"

#include <QtTest>

using namespace ConverterTable;

// Run in two time zones (see the .cmake beside this file): record times are
// local times both on the wire and in the rows.
namespace {

// The position in this list ties names to wire values: the value at index i of a record or a
// statistics group belongs to name i. Reordering the names breaks the expected rows.
const QStringList measured = {"INPUT_VOLTAGE", "OUTPUT_VOLTAGE",  "INPUT_FREQ",
                              "OUTPUT_FREQ",   "LOAD_CAPACITY",   "INTERNAL_TEMP",
                              "BACKUP_TIME",   "BATTERY_VOLTAGE", "BATTERY_CAPACITY"};

// Builds the row expected from one recordText record. Only the first value varies; the others are
// their index plus one, so INPUT_FREQ at index 2 is 3 and BATTERY_CAPACITY at index 8 is 9, the
// same digits that recordText writes.
QVariantMap record(const QString &date, qint64 first)
{
    QVariantMap row = fields({{"STRUCT_DATALOG_DATE", text(date)}});
    for (int i = 0; i < measured.size(); ++i)
        row.insert("STRUCT_DATALOG_" + measured[i], ll(i == 0 ? first : i + 1));
    return row;
}

// The id goes in as it stands, so a caller must bring its own quotes. It has no counterpart in the
// row that record() builds: the identification is read but not delivered.
QByteArray recordText(const QByteArray &time, qint64 first, const QByteArray &id = "\"UPS1\"")
{
    return "{" + time + "," + id + "," + QByteArray::number(first) + ",2,3,4,5,6,7,8,9}";
}

// A page of `count` records whose first value is its index.
QByteArray page(int count)
{
    QByteArray text = "RES_GET_SEARCH_DATALOG{0}";
    for (int i = 0; i < count; ++i)
        text += recordText("2017-03-04 05:06:07.250", i);
    return text;
}

// First values rise by step, which shows which records were kept: 720 rows with step 2 expect 0,
// 2, 4 and so on up to 1438.
QVariant pageRows(int count, int step)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(record("2017-03-04 05:06:07", qint64(i) * step));
    return list;
}

// An empty rowList still gives a map with the key, which is a different expectation from the empty
// map used for refused pages.
QVariantMap list(const QVariant &rowList)
{
    return fields({{"ITEM_DATALOG_LIST", rowList}});
}

// With counting, each value grows by the index of its name, so values given to the wrong name show
// up: a maximum of 100 expects 100 for INPUT_VOLTAGE and 108 for BATTERY_CAPACITY, as nine(100)
// writes them. Without counting the variant is stored untouched and keeps its type, so an int zero
// stays an int.
QVariantMap statistics(const QVariant &max, const QVariant &min, const QVariant &average,
                       bool counting)
{
    QVariantMap map;
    for (int i = 0; i < measured.size(); ++i) {
        const qint64 step = counting ? i : 0;
        map.insert("ITEM_DATALOG_RECORD_MAX_" + measured[i],
                   counting ? ll(max.toLongLong() + step) : max);
        map.insert("ITEM_DATALOG_RECORD_MIN_" + measured[i],
                   counting ? ll(min.toLongLong() + step) : min);
        map.insert("ITEM_DATALOG_RECORD_AVERAGE_" + measured[i],
                   counting ? ll(average.toLongLong() + step) : average);
    }
    return map;
}

// Writes one statistics group of nine rising numbers; nine(10) gives {10,11,12,13,14,15,16,17,18}.
QByteArray nine(int base)
{
    QStringList values;
    for (int i = 0; i < 9; ++i)
        values.append(QString::number(base + i));
    return "{" + values.join(",").toLatin1() + "}";
}

} // namespace

// Qt Test pairs a test slot with its rows by name, so a slot and its _data partner must be renamed
// together.
class tst_DataLogReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void resultsAndTerms_data();
    void resultsAndTerms();
    void beginSearch_data();
    void beginSearch();
    void searchPages_data();
    void searchPages();

private:
    ConvertUIData registry;
};

void tst_DataLogReplyConverters::resultsAndTerms_data()
{
    addColumns();
    const QVariantMap none;
    for (const char *name : {"INIT_SEARCH_DATALOG", "END_SEARCH_DATALOG", "DELETE_ALL_DATALOG",
                             "SET_DATALOG_TERM", "SAVE_DATALOG", "MAKE_PDF_DATALOG"}) {
        // These commands deliver nothing but a result. The extra group {1} checks that further
        // groups do not turn into items or lists.
        const QByteArray command(name);
        QTest::newRow(name) << QString(name) << ("RES_" + command + "{-3}{1}") << true << ll(-3)
                            << none << none;
        QTest::newRow(qPrintable(command + " refused"))
            << QString(name) << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
    }
    QTest::newRow("terms")
        << "GET_DATALOG_TERM" << QByteArray("RES_GET_DATALOG_TERM{0}{30,60,10}") << true << ll(0)
        << fields({{"ITEM_DATALOG_MAX_RECORD_TIME_GET", ll(30)},
                   {"ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_GET", ll(60)},
                   {"ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_GET", ll(10)}})
        << none;
    QTest::newRow("default terms")
        << "GET_DATALOG_DEFAULT_TERM" << QByteArray("RES_GET_DATALOG_DEFAULT_TERM{0}{7,300,60}")
        << true << ll(0)
        << fields({{"ITEM_DATALOG_MAX_RECORD_TIME_DEFAULT", ll(7)},
                   {"ITEM_DATALOG_RECORD_INTERVAL_COMMERCIAL_OPERATION_DEFAULT", ll(300)},
                   {"ITEM_DATALOG_RECORD_INTERVAL_BACKUP_OPERATION_DEFAULT", ll(60)}})
        << none;
    // The result is read before the terms, so 0 is still expected, but the two numbers that did
    // arrive must not be delivered as a partial set of terms.
    QTest::newRow("terms with two numbers")
        << "GET_DATALOG_TERM" << QByteArray("RES_GET_DATALOG_TERM{0}{30,60}") << false << ll(0)
        << none << none;
}

void tst_DataLogReplyConverters::resultsAndTerms()
{
    checkRow(registry);
}

void tst_DataLogReplyConverters::beginSearch_data()
{
    addColumns();
    const QVariantMap none;
    const QString begin = "BEGIN_SEARCH_DATALOG";
    // Adds the handle and the total to the statistics, if there are some; rows without usable
    // statistics leave the last argument out and expect just these two items.
    auto opened = [](qint64 handle, qint64 found, const QVariantMap &more = QVariantMap()) {
        QVariantMap map = more;
        map.insert("ITEM_DATALOG_SEARCH_HANDLE", ll(handle));
        map.insert("ITEM_DATALOG_TOTAL_NUMBER", ll(found));
        return map;
    };
    // With a total of 0 the reply needs no statistics groups, yet the 27 statistics items (three
    // kinds, nine names) must be there as int zeros.
    QTest::newRow("nothing found: 32-bit zeros")
        << begin << QByteArray("RES_BEGIN_SEARCH_DATALOG{0}{3}{0}") << true << ll(0)
        << opened(3, 0, statistics(QVariant(0), QVariant(0), QVariant(0), false)) << none;
    QTest::newRow("statistics: maxima, minima, averages")
        << begin << "RES_BEGIN_SEARCH_DATALOG{0}{3}{2}" + nine(100) + nine(10) + nine(50) << true
        << ll(0) << opened(3, 2, statistics(ll(100), ll(10), ll(50), true)) << none;
    // A total above zero makes the three statistics groups mandatory. The conversion fails here,
    // but the handle and the total read before the gap are kept.
    QTest::newRow("found records without statistics")
        << begin << QByteArray("RES_BEGIN_SEARCH_DATALOG{0}{3}{2}") << false << ll(0)
        << opened(3, 2) << none;
    QTest::newRow("two statistics groups")
        << begin << "RES_BEGIN_SEARCH_DATALOG{0}{3}{2}" + nine(100) + nine(10) << false << ll(0)
        << opened(3, 2) << none;
    QTest::newRow("search failed, no handle")
        << begin << QByteArray("RES_BEGIN_SEARCH_DATALOG{-1}") << false << ll(-1) << none << none;
    QTest::newRow("search refused")
        << begin << QByteArray("STATE_IS_LOGOUT") << false << marked() << none << none;
}

void tst_DataLogReplyConverters::beginSearch()
{
    checkRow(registry);
}

void tst_DataLogReplyConverters::searchPages_data()
{
    addColumns();
    const QVariantMap none;
    const QString get = "GET_SEARCH_DATALOG";
    QTest::newRow("empty page") << get << QByteArray("RES_GET_SEARCH_DATALOG{0}") << true << ll(0)
                                << none << list(QVariantList());
    QTest::newRow("720 records: all")
        << get << page(720) << true << ll(0) << none << list(pageRows(720, 1));
    // The step between kept records matches the count divided by 720 in whole numbers: 721 / 720
    // is 1, so the last record is cut off, while 1440 / 720 is 2, so the records 0, 2, 4 up to
    // 1438 remain.
    QTest::newRow("721 records: the first 720")
        << get << page(721) << true << ll(0) << none << list(pageRows(720, 1));
    QTest::newRow("1440 records: every second")
        << get << page(1440) << true << ll(0) << none << list(pageRows(720, 2));
    // Fractions of a second are cut, not rounded: 12:30:00.999 must stay 12:30:00. One winter and
    // one summer date cover both offsets of a zone with daylight saving time.
    QTest::newRow("text around records ignored, local times")
        << get
        << "RES_GET_SEARCH_DATALOG{0} junk " + recordText("2017-03-04 05:06:07.250", 1) +
               " between\n" + recordText("2017-07-15 12:30:00.999", 2) + "  "
        << true << ll(0) << none
        << list(QVariantList{record("2017-03-04 05:06:07", 1), record("2017-07-15 12:30:00", 2)});
    // Half a second before 1970 is a negative count of milliseconds in UTC; dividing it with
    // rounding toward zero would give 00:00:00 of the next day instead of 23:59:59.
    QTest::newRow("times before 1970 and at the ends of four-digit years")
        << get
        << "RES_GET_SEARCH_DATALOG{0}" + recordText("1969-12-31 23:59:59.500", 1) +
               recordText("1000-01-01 00:00:00.000", 2) +
               recordText("9999-12-31 23:59:59.999", 3)
        << true << ll(0) << none
        << list(QVariantList{record("1969-12-31 23:59:59", 1), record("1000-01-01 00:00:00", 2),
                             record("9999-12-31 23:59:59", 3)});
    // The first record stays in the list although the conversion fails, and the well-formed third
    // one must not appear: reading does not resume behind the bad record.
    QTest::newRow("identification with a brace ends the page")
        << get
        << "RES_GET_SEARCH_DATALOG{0}" + recordText("2017-03-04 05:06:07.250", 1) +
               recordText("2017-03-04 05:06:08.000", 2, "\"UPS{2\"") +
               recordText("2017-03-04 05:06:09.000", 3)
        << false << ll(0) << none << list(QVariantList{record("2017-03-04 05:06:07", 1)});
    QTest::newRow("page refused") << get << QByteArray("STATE_IS_LOGOUT") << false << marked()
                                  << none << none;
}

void tst_DataLogReplyConverters::searchPages()
{
    checkRow(registry);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below must
// stay, because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_DataLogReplyConverters)
#include "tst_datalogreplyconverters.moc"
