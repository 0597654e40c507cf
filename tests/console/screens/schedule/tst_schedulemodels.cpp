// The schedule screens' list models over a filled data-class table: the
// schedule list, the calendar marks of a month and the exception dates.

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "schedule/ScheduleCalendarDataModel.h"
#include "schedule/ScheduleCalendarRange.h"
#include "schedule/ScheduleDataModel.h"
#include "schedule/ScheduleExceptionDataModel.h"

#include <QSignalSpy>
#include <QtTest>

#include <time.h>

namespace {

// Tests models without an agent: records are built by hand, put straight into the list of a
// command in the table, and read back through the model. The list and calendar models take over
// new table content when updateData() is called, so a test stores first and updates after. The
// exception model is fed with comma-separated text instead. The tests share the table, which is
// initialised again before each run, and the time zone of the process, which stays UTC except
// inside the summer-time test.
const QString FORM = QStringLiteral("yyyy-MM-dd hh:mm");

// Gives a date-time in the local zone in force at the time of the call, so setTimeZone() has to
// come first. Text that does not fit the form gives an invalid date-time.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), FORM);
}

// Packs the items into a CommandClass and converts that to a variant, the shape in which the tests
// place each record in a reply list.
QVariant record(const QVariantMap &items)
{
    CommandClass element;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        element.itemMap.insert(it.key(), it.value());
    return ConvertUtils().convToVariant(element);
}

// The default stop suits tests that care only about the id. An invalid QVariant passed as the stop
// stands for a schedule without a date-time, as the "no date" row does.
QVariant schedule(int id, const QVariant &stop = at("2017-03-05 07:04"), int minutes = 0)
{
    return record({{"STRUCT_SCHEDULE_ID", id},
                   {"STRUCT_SCHEDULE_OPERATE", 0},
                   {"STRUCT_SCHEDULE_REPEAT", 3},
                   {"STRUCT_SCHEDULE_REPETITION_DAY", 0},
                   {"STRUCT_SCHEDULE_STOP_IMPLEMENT_DATETIME", stop},
                   {"STRUCT_SCHEDULE_ENABLE_SCHEDULE_OPERATION", 1},
                   {"STRUCT_SCHEDULE_STARTUP_TIME", minutes},
                   {"STRUCT_SCHEDULE_EXCEPTION_SETTING", "2017-04-01,2017-05-01"}});
}

// One run of a calendar reply: "yyyy-MM-dd hh:mm" of the stop or test, the
// operation, and the start-up minutes (negative: no start-up).
struct Run
{
    const char *when;
    int operate;
    int startup;
};

QVariantList runs(const QList<Run> &list)
{
    QVariantList out;
    // The sign of the start-up minutes is split into two items: 90 becomes enabled 1 with time 90,
    // 0 becomes enabled 1 with time 0, and -1 becomes enabled 0 with time 0.
    for (const Run &run : list)
        out << record({{"STRUCT_SCHEDULE_CALENDAR_ID", 1},
                       {"STRUCT_SCHEDULE_CALENDAR_OPERATE", run.operate},
                       {"STRUCT_SCHEDULE_CALENDAR_STOP_IMPLEMENT_DATETIME", at(run.when)},
                       {"STRUCT_SCHEDULE_CALENDAR_STARTUP_ENABLED", run.startup >= 0 ? 1 : 0},
                       {"STRUCT_SCHEDULE_CALENDAR_STARTUP_TIME", qMax(run.startup, 0)}});
    return out;
}

// tzset() makes the C library take up the changed TZ. The zone belongs to the whole process, so a
// test that changes it has to set it back for those after it.
void setTimeZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

// Lets QList<Run> travel through addColumn() and QFETCH. The macro specialises a Qt template and
// must therefore stand outside the unnamed namespace that holds Run.
Q_DECLARE_METATYPE(QList<Run>)

class tst_ScheduleModels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void listIsSortedByNumberDescending_data();
    void listIsSortedByNumberDescending();
    void listRoles_data();
    void listRoles();
    void listFirstFillKeepsReplyOrder();

    void calendarMarks_data();
    void calendarMarks();
    void calendarAcrossSummerTime();
    void calendarGetAndLists();

    void exceptionInput_data();
    void exceptionInput();
    void exceptionEdits();
    void exceptionLimitAndLookup();

private:
    CommandClass *command(const char *entry, const char *name);
    void storeCalendar(const QDateTime &monthStart, const QVariantList &list);

    // The models are given the address of this table. They are locals of the test functions, so
    // none of them is left when init() runs again.
    DataClassController table;
};

void tst_ScheduleModels::initTestCase()
{
    // UTC has no clock changes, so the expected times do not depend on the zone of the machine.
    setTimeZone("UTC");
}

// Qt Test calls this before each data row as well, not just once for each test function.
void tst_ScheduleModels::init()
{
    table.init();
}

// Gives null for an unknown entry or command.
CommandClass *tst_ScheduleModels::command(const char *entry, const char *name)
{
    DataClass *found = table.dataClassMap.value(QLatin1String(entry));
    return found ? found->commandMap.value(QLatin1String(name)) : nullptr;
}

// Puts a calendar reply in place together with the period it was asked for. The period matters as
// much as the records: it begins before the month, so the reply can hold stops of the month before
// whose start-up falls into this one. For April 2017 it runs from 25 March to 1 May.
void tst_ScheduleModels::storeCalendar(const QDateTime &monthStart, const QVariantList &list)
{
    CommandClass *search = command("DATA_ID_GET_CALENDAR_LIST", "SEARCH_SCHEDULE");
    QVERIFY(search);
    // As the calendar action leaves it.
    search->argument1 = calendarFetchStart(monthStart);
    search->argument2 = monthStart.addMonths(1);
    search->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_CALENDAR_LIST")] = list;
}

// ---- schedule list ----------------------------------------------------------

void tst_ScheduleModels::listIsSortedByNumberDescending_data()
{
    // The ids are in the order of the reply, the rows in the order the model should show after
    // updateData().
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("3 10 7") << QList<int>{3, 10, 7} << QList<int>{10, 7, 3};
    QTest::newRow("one") << QList<int>{4} << QList<int>{4};
    QTest::newRow("none") << QList<int>{} << QList<int>{};
}

void tst_ScheduleModels::listIsSortedByNumberDescending()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, rows);
    ScheduleDataModel model(&table);
    // A model that held rows before announces their removal first.
    command("DATA_ID_GET_SCHEDULE_LIST", "GET_SCHEDULE_LIST")
        ->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST")] = {schedule(1), schedule(2)};
    // Leaves the model with two rows. The spies are attached only after this, so they count the
    // signals of the second update alone.
    model.updateData();
    QVariantList list;
    for (int id : ids)
        list << schedule(id);
    command("DATA_ID_GET_SCHEDULE_LIST", "GET_SCHEDULE_LIST")
        ->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST")] = list;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updateData();
    QCOMPARE(removed.size(), 1);
    // Argument 2 of rowsRemoved is the last removed row. One signal ending at row 1 means that
    // both old rows went in a single step.
    QCOMPARE(removed.first().at(2).toInt(), 1);
    // Rows are announced one at a time, so three ids give three signals, while dataChanged comes
    // once for the whole refill and not at all when the list is empty.
    QCOMPARE(inserted.size(), ids.size());
    QCOMPARE(changed.size(), ids.isEmpty() ? 0 : 1);
    QCOMPARE(model.size(), rows.size());
    QList<int> shown;
    for (int row = 0; row < model.size(); ++row)
        shown << model.get(row).toMap().value(QStringLiteral("id")).toInt();
    QCOMPARE(shown, rows);
    // The row just past the end and row -1 both give an invalid variant; with no rows at all, the
    // first of these is row 0.
    QVERIFY(!model.get(model.size()).isValid());
    QVERIFY(!model.get(-1).isValid());
}

void tst_ScheduleModels::listRoles_data()
{
    QTest::addColumn<QVariant>("stop");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QStringList>("dateRoles");
    QTest::addColumn<QString>("startupTime");
    // The start-up time is a duration and does not wrap at a day: 1500 minutes are 25 times 60,
    // shown as 25:00. In the next row 90 minutes give 01:30.
    QTest::newRow("5 March 2017 07:04, 1500 minutes")
        << QVariant(at("2017-03-05 07:04")) << 1500 << QStringList{"2017-03-05", "07:04", "05"}
        << "25:00";
    QTest::newRow("evening, 90 minutes") << QVariant(at("2017-12-31 23:59")) << 90
                                         << QStringList{"2017-12-31", "23:59", "31"} << "01:30";
    // No stop date-time: empty date roles, the others as stored.
    QTest::newRow("no date") << QVariant() << 0 << QStringList{"", "", ""} << "00:00";
}

void tst_ScheduleModels::listRoles()
{
    QFETCH(QVariant, stop);
    QFETCH(int, minutes);
    QFETCH(QStringList, dateRoles);
    QFETCH(QString, startupTime);
    command("DATA_ID_GET_SCHEDULE_LIST", "GET_SCHEDULE_LIST")
        ->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST")] = {schedule(6, stop, minutes)};
    ScheduleDataModel model(&table);
    model.updateData();
    const QVariantMap row = model.get(0).toMap();
    // A row has ten roles, and the last check of this test finds nothing under role number 10. A
    // role added to the model changes both.
    QCOMPARE(row.size(), 10);
    QCOMPARE(row.value("id").toInt(), 6);
    QCOMPARE(row.value("repeat").toInt(), 3);
    QCOMPARE(row.value("startupEnabled").toInt(), 1);
    QCOMPARE(row.value("stopDay").toString(), dateRoles.at(0));
    QCOMPARE(row.value("stopTime").toString(), dateRoles.at(1));
    QCOMPARE(row.value("stopDayEveryMonth").toString(), dateRoles.at(2));
    QCOMPARE(row.value("startupTime").toString(), startupTime);
    QCOMPARE(row.value("exceptionSetting").toString(), QStringLiteral("2017-04-01,2017-05-01"));
    QCOMPARE(model.roleNames().value(ScheduleDataModel::IdRole), QByteArray("id"));
    QVERIFY(!model.data(model.index(0), 10).isValid());
}

// No updateData() is called before the first check, so the rows come from the model's first fill,
// which leaves 3 before 10. The descending order tested above comes from updateData().
void tst_ScheduleModels::listFirstFillKeepsReplyOrder()
{
    command("DATA_ID_GET_SCHEDULE_LIST", "GET_SCHEDULE_LIST")
        ->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST")] = {schedule(3), schedule(10)};
    ScheduleDataModel model(&table);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0), ScheduleDataModel::IdRole).toInt(), 3);
    // Later replies show only after the screen asks.
    command("DATA_ID_GET_SCHEDULE_LIST", "GET_SCHEDULE_LIST")
        ->listMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST")] = {};
    // The table's list is already empty here, yet the model still has two rows, because it keeps
    // its own until updateData().
    QCOMPARE(model.rowCount(), 2);
    model.updateData();
    QCOMPARE(model.rowCount(), 0);
}

// ---- calendar ---------------------------------------------------------------

void tst_ScheduleModels::calendarMarks_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QList<Run>>("reply");
    // Each mark is written as date, time and operation: 0 for a stop, 1 for a self test, 2 for a
    // start-up.
    QTest::addColumn<QStringList>("marks");
    // 23:00 plus 90 minutes is 00:30 on 1 February. The mark is kept although it lies outside
    // January, because its stop lies inside.
    QTest::newRow("start-up crosses into the next month")
        << "2017-01-01" << QList<Run>{{"2017-01-31 23:00", 0, 90}}
        << QStringList{"2017-01-31 23:00 0", "2017-02-01 00:30 2"};
    QTest::newRow("start-up crosses the year end")
        << "2017-12-01" << QList<Run>{{"2017-12-31 22:00", 0, 150}}
        << QStringList{"2017-12-31 22:00 0", "2018-01-01 00:30 2"};
    // The record has a start-up enabled after 30 minutes, but with operation 1 it is left out and
    // only the test itself is marked.
    QTest::newRow("self test has no start-up")
        << "2017-03-01" << QList<Run>{{"2017-03-10 10:00", 1, 30}}
        << QStringList{"2017-03-10 10:00 1"};
    QTest::newRow("stop without start-up")
        << "2017-03-01" << QList<Run>{{"2017-03-10 10:00", 0, -1}}
        << QStringList{"2017-03-10 10:00 0"};
    // Marks are ordered by time, whatever the order of the reply.
    QTest::newRow("later run given first")
        << "2017-03-01" << QList<Run>{{"2017-03-20 08:00", 1, -1}, {"2017-03-02 08:00", 0, -1}}
        << QStringList{"2017-03-02 08:00 0", "2017-03-20 08:00 1"};
    // A stop of the previous month only lends its start-up to this one.
    QTest::newRow("stop on the last day before, start-up on the 1st")
        << "2017-03-01" << QList<Run>{{"2017-02-28 23:00", 0, 120}}
        << QStringList{"2017-03-01 01:00 2"};
    // The start-up would be at 11:00 on 27 February, still before the month, so neither mark
    // remains.
    QTest::newRow("stop and start-up both before the month")
        << "2017-03-01" << QList<Run>{{"2017-02-27 10:00", 0, 60}} << QStringList{};
    // The same run as in the December row, now seen from January: the stop drops out and only its
    // start-up at 00:30 stays.
    QTest::newRow("start-up over a year end into January")
        << "2018-01-01" << QList<Run>{{"2017-12-31 22:00", 0, 150}}
        << QStringList{"2018-01-01 00:30 2"};
    QTest::newRow("empty") << "2017-03-01" << QList<Run>{} << QStringList{};
}

void tst_ScheduleModels::calendarMarks()
{
    QFETCH(QString, month);
    QFETCH(QList<Run>, reply);
    QFETCH(QStringList, marks);
    ScheduleCalendarDataModel model(&table);
    // The month starts at local midnight, and storeCalendar() derives both ends of the period from
    // that.
    storeCalendar(QDateTime(QDate::fromString(month, Qt::ISODate), QTime(0, 0)), runs(reply));
    model.updateData();
    QStringList shown;
    // Each row is joined into one text, so a single comparison covers the number of marks, their
    // order, their times and their operations.
    for (int row = 0; row < model.rowCount(); ++row)
        shown
            << model.data(model.index(row), ScheduleCalendarDataModel::DateRole)
                       .toDateTime()
                       .toString(FORM) +
                   QLatin1Char(' ') +
                   model.data(model.index(row), ScheduleCalendarDataModel::OperateRole).toString();
    QCOMPARE(shown, marks);
}

void tst_ScheduleModels::calendarAcrossSummerTime()
{
    // Central Europe moves from 02:00 to 03:00 on 26 March 2017.
    setTimeZone("Europe/Berlin");
    // The zone is already changed at this point, so the stop, the month start and the model's sums
    // are all in Berlin time.
    ScheduleCalendarDataModel model(&table);
    storeCalendar(at("2017-03-01 00:00"), runs({{"2017-03-25 23:30", 0, 180}}));
    model.updateData();
    // The texts are taken while Berlin time is still in force; the checks further down then
    // compare plain strings.
    const QStringList dates = QVariant(model.convertDateQList()).toStringList();
    const QStringList times = QVariant(model.convertTimeQList()).toStringList();
    // The look-back of April's fetch keeps local midnight over the change.
    const QString aprilFetch =
        calendarFetchStart(QDateTime(QDate(2017, 4, 1), QTime(0, 0))).toString(FORM);
    // Set back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would hand Berlin time to the tests that follow.
    setTimeZone("UTC");
    // Three hours after 23:30 on the night of the change is 03:30 local.
    QCOMPARE(dates, QStringList({"2017-03-25", "2017-03-26"}));
    QCOMPARE(times, QStringList({"23:30", "03:30"}));
    // The look-back counts seven calendar days. Seven times 24 hours before midnight on 1 April
    // would be 23:00 on 24 March, since the night of the change is an hour short.
    QCOMPARE(aprilFetch, QStringLiteral("2017-03-25 00:00"));
}

void tst_ScheduleModels::calendarGetAndLists()
{
    ScheduleCalendarDataModel model(&table);
    // Zero minutes still count as a start-up; only a negative number means none.
    storeCalendar(at("2017-03-01 00:00"), runs({{"2017-03-10 10:00", 0, 0}}));
    model.updateData();
    // Start-up after 0 minutes: two marks at the same time, in either order.
    QCOMPARE(model.rowCount(), 2);
    QStringList times = QVariant(model.convertTimeQList()).toStringList();
    QCOMPARE(times, QStringList({"10:00", "10:00"}));
    QList<int> codes;
    for (const QVariant &code : model.convertOperateQList())
        codes << code.toInt();
    // The two marks have equal times and their order is left open, so the codes are sorted before
    // they are compared.
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, QList<int>({0, 2}));
    QCOMPARE(model.get(0).toMap().keys(), QStringList({"date", "operate"}));
    QCOMPARE(model.get(0).toMap().value("date").toDateTime(), at("2017-03-10 10:00"));
    QVERIFY(!model.get(-1).isValid());
    QVERIFY(!model.get(model.rowCount()).isValid());
    // The two roles are date and operation; role number 2 has no data.
    QVERIFY(!model.data(model.index(0), 2).isValid());

    // An empty reply for another month has to clear the marks of the month before, in the rows and
    // in all three lists.
    storeCalendar(at("2017-04-01 00:00"), {});
    model.updateData();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.convertDateQList().isEmpty());
    QVERIFY(model.convertTimeQList().isEmpty());
    QVERIFY(model.convertOperateQList().isEmpty());
}

// ---- exception dates --------------------------------------------------------

void tst_ScheduleModels::exceptionInput_data()
{
    // The text goes in, the rows are what the model then holds, and the output is the text it
    // gives back. The two texts differ only where empty parts were dropped.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("output");
    QTest::newRow("empty parts dropped")
        << "2017-01-01,,2017-02-03," << QStringList{"2017-01-01", "2017-02-03"}
        << "2017-01-01,2017-02-03";
    QTest::newRow("empty") << "" << QStringList{} << "";
    QTest::newRow("no validation on input") << "abc" << QStringList{"abc"} << "abc";
    QTest::newRow("blanks kept") << " 2017-01-01" << QStringList{" 2017-01-01"} << " 2017-01-01";
}

void tst_ScheduleModels::exceptionInput()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, output);
    ScheduleExceptionDataModel model(&table);
    // Three rows are put in first, so the next input has something to replace. It must remove them
    // in one step, rows 0 to 2, and not add to them.
    model.inputStringData(QStringLiteral("2016-01-01,2016-01-02,2016-01-03"));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.inputStringData(text);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(2).toInt(), 2);
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.get(row).toMap().value(QStringLiteral("exceptionDate")).toString();
    QCOMPARE(shown, rows);
    const QVariant out = model.outputStringData();
    QCOMPARE(out.toString(), output);
    // A null QString compares equal to an empty one, so the comparison above would not notice a
    // null result. The empty input needs this separate check.
    QVERIFY(!out.toString().isNull());
}

void tst_ScheduleModels::exceptionEdits()
{
    ScheduleExceptionDataModel model(&table);
    // The first two are not real dates and "2017-2-28" lacks the leading zero of the month, so of
    // the five only the last two are added.
    for (const char *date : {"2017-02-30", "2017-13-01", "2017-2-28", "2017-02-28", "2017-02-28"})
        model.addData(QLatin1String(date));
    // Only real dates in the canonical form are added; duplicates are the screen's check.
    QCOMPARE(model.outputStringData().toString(), QStringLiteral("2017-02-28,2017-02-28"));
    // 2017 is not a leap year, so this date is refused and row 0 keeps its value. The next call
    // names row 5 of a model with two rows and is ignored as well.
    model.modefyData(0, QStringLiteral("2017-02-29"));
    model.modefyData(5, QStringLiteral("2017-03-01"));
    QCOMPARE(model.outputStringData().toString(), QStringLiteral("2017-02-28,2017-02-28"));
    // Attached after the refused changes; the one signal counted below belongs to the accepted
    // change of row 1.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.modefyData(1, QStringLiteral("2020-02-29"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.outputStringData().toString(), QStringLiteral("2017-02-28,2020-02-29"));
    // Row -1 and the row just past the end are both ignored, so the count stays at two.
    model.removeData(-1);
    model.removeData(model.rowCount());
    QCOMPARE(model.rowCount(), 2);
    model.removeData(0);
    QCOMPARE(model.outputStringData().toString(), QStringLiteral("2020-02-29"));
    QCOMPARE(model.get(0).toMap().keys(), QStringList({"exceptionDate"}));
    QVERIFY(!model.get(1).isValid());
    QVERIFY(!model.data(model.index(0), 1).isValid());
}

void tst_ScheduleModels::exceptionLimitAndLookup()
{
    ScheduleExceptionDataModel model(&table);
    QStringList dates;
    // Stops at 29, one below the point where the model calls itself full, so the next date added
    // crosses it.
    for (int day = 1; day <= 29; ++day)
        dates << QDate(2017, 1, day).toString(Qt::ISODate);
    model.inputStringData(dates.join(QLatin1Char(',')));
    QVERIFY(!model.isFilledEntry());
    model.addData(QStringLiteral("2017-01-30"));
    QVERIFY(model.isFilledEntry());
    // addData() does not enforce the limit: the 31st date goes in although isFilledEntry() already
    // says true. Keeping to 30 is left to whoever calls it.
    model.addData(QStringLiteral("2017-01-31"));
    QCOMPARE(model.rowCount(), 31);
    QVERIFY(model.hasEntryDate(QStringLiteral("2017-01-05")));
    // The lookup compares the text as it stands, so a leading blank makes it a different entry.
    // Input keeps blanks too, so such an entry can exist.
    QVERIFY(!model.hasEntryDate(QStringLiteral(" 2017-01-05")));
    QVERIFY(!model.hasEntryDate(QStringLiteral("2017-02-05")));
}

QTEST_GUILESS_MAIN(tst_ScheduleModels)
#include "tst_schedulemodels.moc"
