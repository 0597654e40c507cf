/*
 * Pins what replies to the event log commands turn into: bare results, terms, search handles with
 * counts, pages of records and headlines. The same wire text, records, is used for pages and for
 * headlines, so their differences show on equal input: a page keeps the records read before a
 * fault, while a faulty headline reply gives no list. The _data slots fill rows with a command,
 * its reply and the expected outcome, and the test slots pass the shared registry to checkRow for
 * each row.
 */
#include "ConverterTable.h"

#include <QtTest>

using namespace ConverterTable;

// Run in two time zones (see the .cmake beside this file): record times are
// local times both on the wire and in the rows.
namespace {

QVariantMap eventRow(const QString &date, qint64 id, const QString &content)
{
    return fields({{"STRUCT_EVENTLOG_DATE", text(date)},
                   {"STRUCT_EVENTLOG_ID", ll(id)},
                   {"STRUCT_EVENTLOG_CONTENT", text(content)}});
}

// Headlines carry the same three values as page records, but under keys ending in _TOP, so the two
// kinds of row cannot stand in for each other.
QVariantMap headline(const QString &date, qint64 id, const QString &content)
{
    return fields({{"STRUCT_EVENTLOG_DATE_TOP", text(date)},
                   {"STRUCT_EVENTLOG_ID_TOP", ll(id)},
                   {"STRUCT_EVENTLOG_CONTENT_TOP", text(content)}});
}

// The key is a parameter because pages and headlines deliver their rows under different names.
QVariantMap list(const char *name, const QVariant &rowList)
{
    return fields({{name, rowList}});
}

// Winter, summer, just after the spring change and just before the autumn one.
const QByteArray records = "{2017-03-04 05:06:07.999,2001,\"mains \\\"lost\\\"\"}"
                           " {2017-07-15 23:59:59.500,2002,\"\"}\n"
                           "{2017-03-26 03:30:00.000,1117,\"caf\xc3\xa9\"}"
                           "{2017-10-29 01:59:59.000,3,\"x\"}";

} // namespace

class tst_EventLogReplyConverters : public QObject
{
    Q_OBJECT
private slots:
    void resultsAndTerms_data();
    void resultsAndTerms();
    void beginSearch_data();
    void beginSearch();
    void searchPages_data();
    void searchPages();
    void headlines_data();
    void headlines();

private:
    // One object serves the rows of all tests here, so a conversion must not depend on what an
    // earlier one left in it.
    ConvertUIData registry;
};

void tst_EventLogReplyConverters::resultsAndTerms_data()
{
    addColumns();
    const QVariantMap none;
    QTest::newRow("save") << "SAVE_EVENTLOG" << QByteArray("RES_SAVE_EVENTLOG{0}") << true << ll(0)
                          << none << none;
    // The flag says that the reply could be read, not that the command succeeded: a readable -1 is
    // expected with true.
    QTest::newRow("save failed") << "SAVE_EVENTLOG" << QByteArray("RES_SAVE_EVENTLOG{-1}") << true
                                 << ll(-1) << none << none;
    // Blanks, tabs and line ends in front of the reply name are skipped.
    QTest::newRow("save, blanks in front")
        << "SAVE_EVENTLOG" << QByteArray(" \t\r\nRES_SAVE_EVENTLOG{0}") << true << ll(0) << none
        << none;
    // A blank between the name and its brace is not skipped; the number behind it is not read
    // either, so the result stays unset.
    QTest::newRow("save, blank before the brace")
        << "SAVE_EVENTLOG" << QByteArray("RES_SAVE_EVENTLOG {0}") << false << unset() << none
        << none;
    QTest::newRow("delete all, trailing group ignored")
        << "DELETE_ALL_EVENTLOG" << QByteArray("RES_DELETE_ALL_EVENTLOG{0}{9}") << true << ll(0)
        << none << none;
    // Results may be written with a base prefix: 0x10 must be read as 16, and 0b11 in the next row
    // as 3.
    QTest::newRow("init") << "INIT_SEARCH_EVENTLOG" << QByteArray("RES_INIT_SEARCH_EVENTLOG{0x10}")
                          << true << ll(16) << none << none;
    QTest::newRow("end") << "END_SEARCH_EVENTLOG" << QByteArray("RES_END_SEARCH_EVENTLOG{0b11}")
                         << true << ll(3) << none << none;
    QTest::newRow("set term") << "SET_EVENTLOG_TERM" << QByteArray("RES_SET_EVENTLOG_TERM{-1}")
                              << true << ll(-1) << none << none;
    QTest::newRow("make pdf") << "MAKE_PDF_EVENTLOG" << QByteArray("RES_MAKE_PDF_EVENTLOG{0}")
                              << true << ll(0) << none << none;
    QTest::newRow("make pdf refused")
        << "MAKE_PDF_EVENTLOG" << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
    QTest::newRow("term") << "GET_EVENTLOG_TERM" << QByteArray("RES_GET_EVENTLOG_TERM{0}{8}")
                          << true << ll(0) << fields({{"ITEM_EVENTLOG_TERM_GET", ll(8)}}) << none;
    // The missing group fails the conversion, but the result 0 in front of it has been read and is
    // kept.
    QTest::newRow("term without its group")
        << "GET_EVENTLOG_TERM" << QByteArray("RES_GET_EVENTLOG_TERM{0}") << false << ll(0) << none
        << none;
    QTest::newRow("default term") << "GET_EVENTLOG_DEFAULT_TERM"
                                  << QByteArray("RES_GET_EVENTLOG_DEFAULT_TERM{0}{15}") << true
                                  << ll(0) << fields({{"ITEM_EVENTLOG_DEFAULT_TERM", ll(15)}})
                                  << none;
}

void tst_EventLogReplyConverters::resultsAndTerms()
{
    checkRow(registry);
}

void tst_EventLogReplyConverters::beginSearch_data()
{
    addColumns();
    const QVariantMap none;
    const QString begin = "BEGIN_SEARCH_EVENTLOG";
    // The counts are expected as one text with a comma behind each number, the last one included:
    // {3}{0}{15} becomes "3,0,15,". Without counts the text is empty, but its item is still there.
    auto opened = [](qint64 handle, const QString &counts) {
        return fields({{"ITEM_EVENTLOG_SEARCH_HANDLE", ll(handle)},
                       {"ITEM_EVENTLOG_TOTAL_NUMBER", text(counts)}});
    };
    QTest::newRow("one total") << begin << QByteArray("RES_BEGIN_SEARCH_EVENTLOG{0}{7}{120}")
                               << true << ll(0) << opened(7, "120,") << none;
    QTest::newRow("one count per event id")
        << begin << QByteArray("RES_BEGIN_SEARCH_EVENTLOG{0}{7}{3}{0}{15}") << true << ll(0)
        << opened(7, "3,0,15,") << none;
    QTest::newRow("handle without counts") << begin << QByteArray("RES_BEGIN_SEARCH_EVENTLOG{0}{4}")
                                           << true << ll(0) << opened(4, "") << none;
    // Numbers are written anew in decimal, so 0x0A gives "10,". The group {x} ends the counts
    // without failing the conversion, and the {5} behind it is not picked up.
    QTest::newRow("counts end at the first group that is no number")
        << begin << QByteArray("RES_BEGIN_SEARCH_EVENTLOG{0}{4}{0x0A}{x}{5}") << true << ll(0)
        << opened(4, "10,") << none;
    // A search that failed has a readable result, so the flag is true, but neither a handle nor a
    // total may be delivered.
    QTest::newRow("search failed")
        << begin << QByteArray("RES_BEGIN_SEARCH_EVENTLOG{-1}") << true << ll(-1) << none << none;
    QTest::newRow("search refused")
        << begin << QByteArray("STATE_IS_LOGOUT") << false << marked() << none << none;
}

void tst_EventLogReplyConverters::beginSearch()
{
    checkRow(registry);
}

void tst_EventLogReplyConverters::searchPages_data()
{
    addColumns();
    const QVariantMap none;
    const QString page = "GET_SEARCH_EVENTLOG";
    const QVariantMap first = eventRow("2017-03-04 05:06:07", 2001, "mains \"lost\"");
    // Rows are expected in the order of the wire text, which is sorted neither by date nor by id.
    // The escaped quotes arrive as plain ones, the empty text stays a row value, and the UTF-8
    // bytes become a single character.
    const QVariant all =
        rows({first, eventRow("2017-07-15 23:59:59", 2002, ""),
              eventRow("2017-03-26 03:30:00", 1117, QString::fromUtf8("caf\xc3\xa9")),
              eventRow("2017-10-29 01:59:59", 3, "x")});
    QTest::newRow("empty page") << page << QByteArray("RES_GET_SEARCH_EVENTLOG{0}") << true << ll(0)
                                << none << list("ITEM_EVENTLOG_LIST", rows({}));
    QTest::newRow("records in local time, separated by blanks")
        << page << "RES_GET_SEARCH_EVENTLOG{0}" + records << true << ll(0) << none
        << list("ITEM_EVENTLOG_LIST", all);
    // The first record is complete and stays in the list; the unfinished one is left out as a
    // whole rather than delivered with its text alone missing.
    QTest::newRow("second record without its closing brace")
        << page
        << QByteArray("RES_GET_SEARCH_EVENTLOG{0}{2017-03-04 05:06:07.999,2001,\"a\"}"
                      "{2017-03-04 05:06:08.000,2002,\"b\"")
        << false << ll(0) << none
        << list("ITEM_EVENTLOG_LIST", rows({eventRow("2017-03-04 05:06:07", 2001, "a")}));
    // Blanks are accepted between records but not behind the last one: the flag turns false,
    // though the four records read so far are still delivered.
    QTest::newRow("blank behind the last record keeps the records")
        << page << "RES_GET_SEARCH_EVENTLOG{0}" + records + "\n"
        << false << ll(0) << none << list("ITEM_EVENTLOG_LIST", all);
    QTest::newRow("page refused") << page << QByteArray("STATE_IS_LOGOUT") << false << marked()
                                  << none << none;
}

void tst_EventLogReplyConverters::searchPages()
{
    checkRow(registry);
}

void tst_EventLogReplyConverters::headlines_data()
{
    addColumns();
    const QVariantMap none;
    const QString top = "GET_HEADLINE_EVENTLOG";
    const QVariant all =
        rows({headline("2017-03-04 05:06:07", 2001, "mains \"lost\""),
              headline("2017-07-15 23:59:59", 2002, ""),
              headline("2017-03-26 03:30:00", 1117, QString::fromUtf8("caf\xc3\xa9")),
              headline("2017-10-29 01:59:59", 3, "x")});
    QTest::newRow("headlines") << top << "RES_GET_HEADLINE_EVENTLOG{0}" + records << true << ll(0)
                               << none << list("ITEM_EVENTLOG_LIST_TOP", all);
    // A result of -1 counts as a readable reply without events and gives an empty list under its
    // key, unlike a malformed reply, which gives no key.
    QTest::newRow("no events") << top << QByteArray("RES_GET_HEADLINE_EVENTLOG{-1}") << true
                               << ll(-1) << none << list("ITEM_EVENTLOG_LIST_TOP", rows({}));
    // The same trailing blank that leaves a page its records makes the headline reply lose its
    // whole list.
    QTest::newRow("blank behind the last record: no list")
        << top << "RES_GET_HEADLINE_EVENTLOG{0}" + records + " " << false << ll(0) << none << none;
    // Date and id alone do not make a headline; the record needs its third value.
    QTest::newRow("record without its text")
        << top << QByteArray("RES_GET_HEADLINE_EVENTLOG{0}{2017-03-04 05:06:07.999,2001}") << false
        << ll(0) << none << none;
    QTest::newRow("headlines refused")
        << top << QByteArray("STATE_IS_LOGOUT") << false << unset() << none << none;
}

void tst_EventLogReplyConverters::headlines()
{
    checkRow(registry);
}

QTEST_GUILESS_MAIN(tst_EventLogReplyConverters)
#include "tst_eventlogreplyconverters.moc"
