/*
 * Checks the calendar arithmetic, the schedule record and the schedule store behind planned
 * shutdowns and self tests, without a message bus. A record is parsed into a Schedule, whose list
 * of runs is expanded from the clock as it stands at that moment, and the store answers searches
 * over those runs. A test whose runs depend on the date therefore sets the clock before it parses.
 * Times are compared as minute numbers, and weekdays as one bit each, Monday 1 to Sunday 64. The
 * clock source and the id counter are shared by the whole process, so cleanup takes the source
 * back and the store tests set the counter themselves.
 */
#include "Date.h"
#include "Datetime.h"
#include "ScheduleClock.h"
#include "ScheduleDB.h"

#include <QDateTime>
#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {
// Milliseconds since 1970 of a UTC calendar time. They agree with the local minutes that schedules
// use because initTestCase puts the process in UTC.
long long utcMs(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch();
}

// The schedule comes back even when parsing fails, filled as far as it was read, so a caller who
// cares about the outcome passes ok.
std::unique_ptr<Schedule> parsed(const QByteArray &record, bool *ok = nullptr)
{
    // ParseSchedule moves a char pointer through a writable buffer. data() detaches this copy from
    // the caller's shared bytes. The end position is dropped here; records() checks it.
    QByteArray copy = record;
    char *p = copy.data();
    auto s = std::make_unique<Schedule>();
    const bool read = s->ParseSchedule(&p);
    if (ok)
        *ok = read;
    return s;
}

// The minute number Datetime gives to a calendar minute, the unit in which runs hold their start
// and end.
int minuteOf(int y, int mo, int d, int h, int mi)
{
    return Datetime(y, mo, d, h, mi).minutes;
}
} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dates_data();
    void dates();
    void dayNumbersRoundTrip();
    void minuteNumbers();
    void addMonth_data();
    void addMonth();

    void records_data();
    void records();
    void weeklyExpansion();
    void monthlyExpansion_data();
    void monthlyExpansion();
    void dailyIncludesTodaysPastRun();
    void onceSchedules();
    void texts_data();
    void texts();

    void conflicts_data();
    void conflicts();
    void storeSearches();
    void storeSetReplacesAndShutwarn();

private:
    // Stops the clock at ms: the lambda holds its own copy, so time stands still until the next
    // call.
    void setNow(long long ms)
    {
        ScheduleClock::setSource([ms] { return ms; });
    }
};

// In another zone the local minutes read from the clock would shift, and the expected runs with
// them. tzset makes the C library take up the new value.
void TestSchedule::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

// An empty function takes the test's clock away, so that a fixed time does not leak into the next
// test.
void TestSchedule::cleanup()
{
    ScheduleClock::setSource({});
}

// A refused date gets day number 0 and weekday 128, a bit outside the seven days. Day 0 is also
// the valid 0000-01-01, a Saturday (32), so the day number alone does not tell the two apart.
void TestSchedule::dates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("weekday");

    QTest::newRow("epoch of the count") << 0 << 1 << 1 << true << 0 << 32;
    QTest::newRow("1970") << 1970 << 1 << 1 << true << 719528 << 8;
    QTest::newRow("a Monday") << 2017 << 1 << 2 << true << 736696 << 1;
    QTest::newRow("a Sunday") << 2017 << 1 << 1 << true << 736695 << 64;
    QTest::newRow("leap 2000") << 2000 << 2 << 29 << true << 730544 << 2;
    QTest::newRow("no leap 1900") << 1900 << 2 << 29 << false << 0 << 128;
    QTest::newRow("no leap 2017") << 2017 << 2 << 29 << false << 0 << 128;
    QTest::newRow("month 13") << 2017 << 13 << 1 << false << 0 << 128;
    QTest::newRow("day 0") << 2017 << 5 << 0 << false << 0 << 128;
    QTest::newRow("April 31") << 2017 << 4 << 31 << false << 0 << 128;
    QTest::newRow("negative year") << -1 << 1 << 1 << false << 0 << 128;
    // 2147483647 is the largest 32-bit int. The day after it would overflow, so Validate must
    // refuse it rather than let the number wrap to a negative one.
    QTest::newRow("last day number") << 5879610 << 7 << 11 << true << 2147483647 << 64;
    QTest::newRow("day number too large") << 5879610 << 7 << 12 << false << 0 << 128;
}

void TestSchedule::dates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, valid);
    QFETCH(int, days);
    QFETCH(int, weekday);

    Date date;
    date.year = year;
    date.month = month;
    date.day = day;
    QCOMPARE(date.Validate(), valid);
    QCOMPARE(date.days, days);
    QCOMPARE(date.dayOfWeek, weekday);
    QCOMPARE(date.year, year); // never corrected
    QCOMPARE(date.day, day);
}

void TestSchedule::dayNumbersRoundTrip()
{
    // Every day from year 0 to 2400: the inverse gives the date whose number
    // it was, and consecutive numbers are consecutive calendar days.
    Date previous(0, 1, 1);
    // Number 876999 falls in February 2401, so the loop crosses six full 400-year leap cycles,
    // with century years that have no leap day, such as 1900, and those that have one, such as
    // 2000.
    for (int n = 1; n < 877000; ++n) {
        Date date;
        date.SetDays(n);
        QCOMPARE(date.CalcDays(), n);
        const bool nextInMonth = date.day == previous.day + 1 && date.month == previous.month;
        // Day 1 is accepted after the last day of the previous month as DaysOfMonth counts it:
        // 1900-02-28 may be followed by 1900-03-01, while 2000-02-28 must be followed by the 29th.
        const bool newMonth = date.day == 1 && previous.day == previous.DaysOfMonth();
        if (!nextInMonth && !newMonth)
            QFAIL(qPrintable(QString("day %1 is %2").arg(n).arg(date.ToString().c_str())));
        previous = date;
    }
}

void TestSchedule::minuteNumbers()
{
    // HORIZON is the minute in which a signed 32-bit count of seconds since 1970 ends. Runs are
    // expanded up to it and no further.
    Datetime horizon(2038, 1, 19, 3, 14);
    QCOMPARE(horizon.minutes, Schedule::HORIZON);
    QCOMPARE(horizon.ToString(), std::string("2038-01-19 03:14"));

    Datetime back;
    // Thirteen days and 47 minutes after 2038-01-19 03:14 is 2038-02-01 04:01, so the sum carries
    // over both the hour and the month.
    back.SetMinutes(Schedule::HORIZON + 1440 * 13 + 47);
    QCOMPARE(back.ToString(), std::string("2038-02-01 04:01"));

    // A default Datetime takes the current minute and drops the seconds: 23:59:59 reads as 23:59,
    // and one minute more is the next day.
    setNow(utcMs(2017, 5, 1, 23, 59, 59));
    Datetime now;
    QCOMPARE(now.ToString(), std::string("2017-05-01 23:59"));
    now.AddMinutes(1);
    QCOMPARE(now.ToString(), std::string("2017-05-02 00:00"));

    // The parser takes several blanks and a one-digit hour, and leaves the pointer on the first
    // character after the time, where the caller goes on reading.
    QByteArray text = "2017-05-01  7:05,rest";
    char *p = text.data();
    Datetime parsedTime(&p);
    QCOMPARE(parsedTime.minutes, minuteOf(2017, 5, 1, 7, 5));
    QCOMPARE(QByteArray(p), QByteArray(",rest"));

    // 24:00 is refused, not read as midnight of the next day.
    QByteArray bad = "2017-05-01 24:00";
    p = bad.data();
    Datetime refused;
    QVERIFY(!refused.ParseDatetime(&p));
}

// AddMonth changes month and year and leaves the day as it is: 2017-12 plus 13 months is 2019-01.
// A sum that ends in December must stay in its year. One below January does not borrow from the
// year before: it leaves month 00 and an invalid date.
void TestSchedule::addMonth_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("valid");

    QTest::newRow("day not clamped") << "2017-01-31" << 1 << "2017-02-31" << false;
    QTest::newRow("over a year") << "2017-12-15" << 13 << "2019-01-15" << true;
    QTest::newRow("to December") << "2017-11-30" << 1 << "2017-12-30" << true;
    QTest::newRow("below January") << "2017-01-15" << -1 << "2017-00-15" << false;
}

void TestSchedule::addMonth()
{
    QFETCH(QString, start);
    QFETCH(int, months);
    QFETCH(QString, fields);
    QFETCH(bool, valid);

    QByteArray text = start.toLatin1();
    char *p = text.data();
    Datetime date;
    QVERIFY(date.ParseDate(&p));
    // ParseDate reads the date alone. After the hour is set, Validate brings minutes up to date,
    // so before holds the number of a valid start, which a failing AddMonth must keep.
    date.hour = 10;
    date.Validate();
    const int before = date.minutes;
    QCOMPARE(date.AddMonth(months), valid);
    // The qualified call gives the date alone; Datetime's own ToString adds the time.
    QCOMPARE(QString::fromStdString(date.Date::ToString()), fields);
    if (!valid)
        QCOMPARE(date.minutes, before); // last valid value kept
}

// Fields in order: id, 0 for a shutdown or 1 for a self test, repetition (0 once, 1 daily, 2
// weekly, 3 monthly), weekday bits, start, whether to start up again, the minutes until then, and
// the quoted list of excepted dates. In the first record 17 is Monday 1 plus Friday 16.
void TestSchedule::records_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("exceptDates");

    const QByteArray weekly = "3,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05,2017-05-19\"";
    QTest::newRow("weekly") << weekly << true << weekly << 2;
    QTest::newRow("empty list") << QByteArray("1,1,0,0,2017-05-01 10:00,0,0,\"\"") << true
                                << QByteArray("1,1,0,0,2017-05-01 10:00,0,0,\"\"") << 0;
    QTest::newRow("trailing comma and blanks")
        << QByteArray(" 4, 0,3,0, 2017-5-1 9:05,0,0,\" 2017-06-01 , \"") << true
        << QByteArray("4,0,3,0,2017-05-01 09:05,0,0,\"2017-06-01\"") << 1;
    QTest::newRow("bad date") << QByteArray("1,0,0,0,2017-05-01 10:00,0,0,\"2017-02-30\"") << false
                              << QByteArray() << 0;
    // The junk is found when the good date in front of it is already stored, so the count is 1
    // although the record is refused. A list whose first date is bad stores nothing.
    QTest::newRow("junk in list") << QByteArray("1,0,0,0,2017-05-01 10:00,0,0,\"2017-06-01x\"")
                                  << false << QByteArray() << 1;
    QTest::newRow("bad time") << QByteArray("1,0,0,0,2017-05-01 10:60,0,0,\"\"") << false
                              << QByteArray() << 0;
    // Minute numbers are 32-bit ints too. 2147483647 is 1491308 days of 1440 minutes and 127
    // minutes more, which is 02:07 on 4083-01-23; one minute later does not fit.
    QTest::newRow("minute number too large")
        << QByteArray("1,0,0,0,4083-01-23 02:08,0,0,\"\"") << false << QByteArray() << 0;
    QTest::newRow("last minute number") << QByteArray("1,0,0,0,4083-01-23 02:07,0,0,\"\"") << true
                                        << QByteArray("1,0,0,0,4083-01-23 02:07,0,0,\"\"") << 0;
    QTest::newRow("field missing")
        << QByteArray("1,0,0,2017-05-01 10:00,0,0,\"\"") << false << QByteArray() << 0;
    QTest::newRow("list not quoted")
        << QByteArray("1,0,0,0,2017-05-01 10:00,0,0,2017-06-01") << false << QByteArray() << 0;
}

void TestSchedule::records()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, valid);
    QFETCH(QByteArray, written);
    QFETCH(int, exceptDates);

    setNow(utcMs(2017, 4, 26, 12, 0));
    // The bracket stands for the end of a command such as SET_SCHEDULE(...): the parser must stop
    // in front of it and leave it to the caller.
    QByteArray text = record + ")";
    char *p = text.data();
    Schedule s;
    QCOMPARE(s.ParseSchedule(&p), valid);
    QCOMPARE(s.GetExceptDatesCount(), exceptDates);
    if (!valid)
        return;
    QCOMPARE(QByteArray(p), QByteArray(")"));
    QCOMPARE(QByteArray::fromStdString(s.ToString()), written);

    // What is written reads back to the same record.
    QByteArray again = written;
    char *q = again.data();
    Schedule copy;
    QVERIFY(copy.ParseSchedule(&q));
    QCOMPARE(copy.ToString(), s.ToString());
}

// The date in the record does not bound a weekly schedule. Expansion starts from today, so Friday
// 04-28 is listed before the record's own 05-01.
void TestSchedule::weeklyExpansion()
{
    setNow(utcMs(2017, 4, 26, 12, 0)); // a Wednesday
    auto s = parsed("3,0,2,17,2017-05-01 22:30,1,480,\"2017-05-05,2017-05-19\"");
    const auto &runs = s->actionList.actions;
    QVERIFY(runs.size() > 2000);
    QCOMPARE(runs[0].start, minuteOf(2017, 4, 28, 22, 30)); // Friday
    QCOMPARE(runs[1].start, minuteOf(2017, 5, 1, 22, 30));
    QCOMPARE(runs[2].start, minuteOf(2017, 5, 8, 22, 30)); // 05-05 is skipped
    QCOMPARE(runs[3].start, minuteOf(2017, 5, 12, 22, 30));
    QCOMPARE(runs[4].start, minuteOf(2017, 5, 15, 22, 30)); // 05-19 is skipped
    QCOMPARE(runs[5].start, minuteOf(2017, 5, 22, 22, 30));
    int previous = 0;
    for (const Action &a : runs) {
        Datetime at;
        at.SetMinutes(a.start);
        QVERIFY(at.dayOfWeek == 1 || at.dayOfWeek == 16);
        QCOMPARE(a.end - a.start, 480);
        QVERIFY(a.start > previous);
        QVERIFY(a.start < Schedule::HORIZON);
        previous = a.start;
    }
    // The list must not stop early: its last run lies less than a week, 7 times 1440 minutes,
    // before the horizon.
    QVERIFY(Schedule::HORIZON - runs.back().start < 7 * 1440);
}

// A month without the day is left out, not moved to its last day: day 31 skips June and September.
// Expansion begins with the current month, so with the clock at 04-10 the run of 04-05 is still
// listed. Day 5 has 20 February runs, 2018 to 2037, because the horizon falls in January 2038.
void TestSchedule::monthlyExpansion_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("firstRuns");
    QTest::addColumn<int>("februaryRuns");

    QTest::newRow("day 31") << QByteArray("1,0,3,0,2017-01-31 08:00,0,0,\"\"")
                            << QStringList{"2017-05-31 08:00", "2017-07-31 08:00",
                                           "2017-08-31 08:00", "2017-10-31 08:00"}
                            << 0;
    QTest::newRow("day 29") << QByteArray("1,0,3,0,2017-01-29 08:00,0,0,\"2017-06-29\"")
                            << QStringList{"2017-04-29 08:00", "2017-05-29 08:00",
                                           "2017-07-29 08:00"}
                            << 5; // 2020 2024 2028 2032 2036
    QTest::newRow("day 5, passed this month")
        << QByteArray("1,0,3,0,2017-01-05 08:00,0,0,\"\"")
        << QStringList{"2017-04-05 08:00", "2017-05-05 08:00"} << 20;
}

void TestSchedule::monthlyExpansion()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, firstRuns);
    QFETCH(int, februaryRuns);

    setNow(utcMs(2017, 4, 10, 12, 0));
    auto s = parsed(record);
    const auto &runs = s->actionList.actions;
    QVERIFY(runs.size() >= size_t(firstRuns.size()));
    for (int i = 0; i < firstRuns.size(); ++i) {
        Datetime at;
        at.SetMinutes(runs[i].start);
        QCOMPARE(QString::fromStdString(at.ToString()), firstRuns[i]);
    }
    int february = 0;
    for (const Action &a : runs) {
        Datetime at;
        at.SetMinutes(a.start);
        february += at.month == 2;
        QVERIFY(a.start < Schedule::HORIZON);
    }
    QCOMPARE(february, februaryRuns);
}

// Today's 08:00 is listed although it is 21:00, so Find still knows it, while Next looks after the
// given time and also passes over the excepted 04-27. The record's start in 2000 adds no runs of
// the years between.
void TestSchedule::dailyIncludesTodaysPastRun()
{
    setNow(utcMs(2017, 4, 26, 21, 0));
    auto s = parsed("1,0,1,0,2000-01-01 08:00,0,0,\"2017-04-27\"");
    QCOMPARE(s->actionList.actions[0].start, minuteOf(2017, 4, 26, 8, 0));
    QCOMPARE(s->actionList.actions[1].start, minuteOf(2017, 4, 28, 8, 0));
    Action next;
    QVERIFY(s->Next(Datetime(), next));
    QCOMPARE(next.start, minuteOf(2017, 4, 28, 8, 0));
    QVERIFY(s->Find(Datetime(2017, 4, 26, 8, 0)));
    QVERIFY(!s->Find(Datetime(2017, 4, 27, 8, 0)));
}

// A single run on its own excepted date leaves the list empty. One that lies in the past stays
// listed but is not given as the next. A self test ends in the minute it starts, though its record
// asks for a start-up after 60 minutes.
void TestSchedule::onceSchedules()
{
    setNow(utcMs(2017, 4, 26, 12, 0));
    auto skipped = parsed("1,0,0,0,2017-05-01 10:00,1,60,\"2017-05-01\"");
    QCOMPARE(skipped->actionList.GetCount(), 0);

    auto past = parsed("1,0,0,0,2017-04-01 10:00,1,60,\"\"");
    QCOMPARE(past->actionList.GetCount(), 1);
    QCOMPARE(past->actionList.actions[0].end - past->actionList.actions[0].start, 60);
    Action next;
    QVERIFY(!past->Next(Datetime(), next));

    auto selfTest = parsed("1,1,0,0,2017-05-01 10:00,1,60,\"\"");
    QCOMPARE(selfTest->actionList.actions[0].end, selfTest->actionList.actions[0].start);
}

// Text and event numbers follow the repetition. 81 is Monday 1, Friday 16 and Sunday 64; the full
// mask 127 reads as "every". A kind the code does not know falls back to the full date and gets
// event 0.
void TestSchedule::texts_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("execTime");
    QTest::addColumn<QList<int>>("events"); // added, changed, deleted, warning, shutdown

    QTest::newRow("once") << QByteArray("1,0,0,0,2017-05-01 10:30,0,0,\"\"") << "2017-05-01 10:30"
                          << QList<int>{1026, 1029, 1032, 2002, 3003};
    QTest::newRow("daily") << QByteArray("1,0,1,0,2017-05-01 10:30,0,0,\"\"") << "10:30"
                           << QList<int>{1124, 1125, 1126, 2011, 3025};
    QTest::newRow("weekly") << QByteArray("1,0,2,81,2017-05-01 10:30,0,0,\"\"")
                            << "mon fri sun 10:30" << QList<int>{1028, 1031, 1034, 2004, 3005};
    QTest::newRow("every day of the week")
        << QByteArray("1,0,2,127,2017-05-01 10:30,0,0,\"\"") << "every 10:30"
        << QList<int>{1028, 1031, 1034, 2004, 3005};
    QTest::newRow("monthly") << QByteArray("1,0,3,0,2017-05-07 10:30,0,0,\"\"") << "07 10:30"
                             << QList<int>{1027, 1030, 1033, 2003, 3004};
    QTest::newRow("unknown kind") << QByteArray("1,0,4,0,2017-05-07 10:30,0,0,\"\"")
                                  << "2017-05-07 10:30" << QList<int>{0, 0, 0, 0, 0};
}

void TestSchedule::texts()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, execTime);
    QFETCH(QList<int>, events);

    auto s = parsed(record);
    QCOMPARE(QString::fromStdString(s->ExecTimeToString()), execTime);
    // EventIDofSet is told whether the schedule replaces another: false gives the number for an
    // added one, true for a changed one.
    QCOMPARE((QList<int>{s->EventIDofSet(false), s->EventIDofSet(true), s->EventIDofDelete(),
                         s->EventIDofWarning(), s->EventIDofShutdown()}),
             events);
}

// A shutdown at 22:00 with a start-up after 120 minutes holds the time until 00:00 of the next
// day, both ends included: 00:00 conflicts, while 00:01 and 21:59 do not. Schedules of the same id
// do not conflict, so a new version can be checked against the one it replaces.
void TestSchedule::conflicts_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("conflicted");

    const QByteArray withBoot = "1,0,0,0,2017-05-01 22:00,1,120,\"\"";
    QTest::newRow("inside the start-up period")
        << withBoot << QByteArray("2,1,0,0,2017-05-01 23:59,0,0,\"\"") << true;
    QTest::newRow("at the start-up")
        << withBoot << QByteArray("2,1,0,0,2017-05-02 00:00,0,0,\"\"") << true;
    QTest::newRow("after the start-up")
        << withBoot << QByteArray("2,1,0,0,2017-05-02 00:01,0,0,\"\"") << false;
    QTest::newRow("before the shutdown")
        << withBoot << QByteArray("2,1,0,0,2017-05-01 21:59,0,0,\"\"") << false;
    QTest::newRow("self tests, same minute")
        << QByteArray("1,1,0,0,2017-05-01 22:00,0,0,\"\"")
        << QByteArray("2,1,0,0,2017-05-01 22:00,0,0,\"\"") << true;
    QTest::newRow("self tests, next minute")
        << QByteArray("1,1,0,0,2017-05-01 22:00,0,0,\"\"")
        << QByteArray("2,1,0,0,2017-05-01 22:01,0,0,\"\"") << false;
    QTest::newRow("daily into a start-up")
        << QByteArray("2,1,1,0,2017-05-01 23:00,0,0,\"\"") << withBoot << true;
    // Start plus 2147483647 minutes exceeds an int. If the end wrapped below the start, the period
    // would hold nothing and this conflict would be lost.
    QTest::newRow("start-up beyond the last minute number")
        << QByteArray("1,0,0,0,2017-05-01 22:00,1,2147483647,\"\"")
        << QByteArray("2,1,0,0,2037-12-31 23:59,0,0,\"\"") << true;
    QTest::newRow("same id") << withBoot << QByteArray("1,1,0,0,2017-05-01 23:59,0,0,\"\"")
                             << false;
}

void TestSchedule::conflicts()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, conflicted);

    setNow(utcMs(2017, 4, 26, 12, 0));
    auto a = parsed(first);
    auto b = parsed(second);
    // Asked from both sides, since either one may be the schedule with the start-up period.
    QCOMPARE(a->IsConflicted(*b), conflicted);
    QCOMPARE(b->IsConflicted(*a), conflicted);
}

void TestSchedule::storeSearches()
{
    setNow(utcMs(2017, 4, 26, 12, 0));
    Schedule::m_StaticID = 0;
    ScheduleDB db;
    // Set takes a raw pointer, which release() gives up so that the test does not free a stored
    // schedule. Id 0 asks for a new schedule, numbered from the static counter, here 1 to 4.
    const long long test = db.Set(parsed("0,1,0,0,2017-05-01 10:30,0,0,\"\"").release());
    const long long first = db.Set(parsed("0,0,0,0,2017-05-01 10:30,1,60,\"\"").release());
    const long long second = db.Set(parsed("0,0,1,0,2017-05-01 10:30,0,0,\"\"").release());
    const long long laterTest = db.Set(parsed("0,1,0,0,2017-05-01 11:00,0,0,\"\"").release());
    QCOMPARE((QList<long long>{test, first, second, laterTest}), (QList<long long>{1, 2, 3, 4}));

    // A shutdown wins over a self test; of two shutdowns the later stored.
    QCOMPARE(db.FindMatchedID(Datetime(2017, 5, 1, 10, 30), 0), second);
    // The second argument names a schedule to pass over: without 3, the other shutdown of that
    // minute is found. Start minutes alone match, so 10:31 gives 0 although it lies in the
    // start-up period of schedule 2.
    QCOMPARE(db.FindMatchedID(Datetime(2017, 5, 1, 10, 30), second), first);
    QCOMPARE(db.FindMatchedID(Datetime(2017, 5, 1, 11, 0), 0), laterTest);
    QCOMPARE(db.FindMatchedID(Datetime(2017, 5, 1, 10, 31), 0), 0LL);

    Action run;
    QCOMPARE(db.FindNextShutdown(Datetime(2017, 5, 1, 9, 0), run), second);
    QCOMPARE(run.start, minuteOf(2017, 5, 1, 10, 30));
    // The search begins after the given minute, so from 10:30 itself it finds the daily schedule's
    // run of the next day.
    QCOMPARE(db.FindNextShutdown(Datetime(2017, 5, 1, 10, 30), run), second);
    QCOMPARE(run.start, minuteOf(2017, 5, 2, 10, 30));

    QCOMPARE(db.GetConflictedString(Datetime(2017, 5, 1, 10, 0), Datetime(2017, 5, 1, 11, 0)),
             std::string("{1,1,2017-05-01 10:30,0,0}{2,0,2017-05-01 10:30,1,60}"
                         "{3,0,2017-05-01 10:30,0,0}{4,1,2017-05-01 11:00,0,0}"));
    // Schedule 2 starts up at 11:30, so a range from 11:01 still touches it. The daily schedule 3
    // is listed with its run inside the range, 05-02, not with the start in its record.
    QCOMPARE(db.GetConflictedString(Datetime(2017, 5, 1, 11, 1), Datetime(2017, 5, 2, 10, 30)),
             std::string("{2,0,2017-05-01 10:30,1,60}{3,0,2017-05-02 10:30,0,0}"));

    ScheduleDB tests;
    tests.Set(parsed("0,1,1,0,2017-05-01 10:30,0,0,\"\"").release());
    QCOMPARE(tests.FindNextShutdown(Datetime(), run), 0LL);
    QVERIFY(db.IsConflicted(*parsed("0,1,0,0,2017-05-01 11:30,0,0,\"\"")));
    QVERIFY(!db.IsConflicted(*parsed("0,1,0,0,2017-05-01 11:31,0,0,\"\"")));
}

// Changing a schedule removes it and adds the new version at the end under a fresh id: 5 becomes
// 7, listed after 6. Id 5 is unknown from then on, so Delete answers -1.
void TestSchedule::storeSetReplacesAndShutwarn()
{
    Schedule::m_StaticID = 4;
    ScheduleDB db;
    db.Set(parsed("0,0,0,0,2017-05-01 10:30,0,0,\"\"").release()); // 5
    db.Set(parsed("0,1,0,0,2017-05-01 11:30,0,0,\"\"").release()); // 6
    QCOMPARE(db.Set(parsed("5,0,0,0,2017-05-01 12:30,0,0,\"\"").release()), 7LL);
    QCOMPARE(db.ToString(), std::string("{6,1,0,0,2017-05-01 11:30,0,0,\"\"}"
                                        "{7,0,0,0,2017-05-01 12:30,0,0,\"\"}"));
    QCOMPARE(db.Delete(5), -1);
    QCOMPARE(db.Delete(6), 0);
    QCOMPARE(db.GetScheduleCount(), 1);

    QCOMPARE(db.GetShutwarn(), 600);
    // A warning time outside 0 to 600 seconds is refused, and the former value stays.
    QCOMPARE(db.SetShutwarn(601), -1);
    QCOMPARE(db.SetShutwarn(-1), -1);
    QCOMPARE(db.GetShutwarn(), 600);
    QCOMPARE(db.SetShutwarn(0), 0);
    QCOMPARE(db.GetShutwarn(), 0);
}

// Nothing here needs an event loop, so no application object is made. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
