/*
 * Checks the conversion between local wall-clock minutes and UTC instants in milliseconds, both
 * ways, in the Berlin time zone. The zone is set once before the first test, as the expected
 * values hold for no other offset. Local times are given as minutes and instants as UTC text, so
 * each row states both sides independently. Most of the cases lie around the two clock changes of
 * 2027, where a local minute is missing or comes twice.
 */
#include "Datetime.h"
#include "LocalMinuteInstant.h"

#include <QDateTime>
#include <QtTest>

#include <ctime>

namespace {
long long utc(const QString &text)
{
    // The text is parsed without a zone and then relabelled: setTimeSpec keeps the clock reading,
    // so 09:30 stays 09:30. A conversion to UTC would shift it by the Berlin offset.
    QDateTime at = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
    at.setTimeSpec(Qt::UTC);
    return at.toMSecsSinceEpoch();
}

int minuteOf(int y, int mo, int d, int h, int mi)
{
    return Datetime(y, mo, d, h, mi).minutes;
}
} // namespace

class TestLocalMinuteInstant : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void instants_data();
    void instants();
    void minuteAtAcrossTheChanges();
};

void TestLocalMinuteInstant::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    // The C library caches the zone; tzset makes it read the changed TZ.
    tzset();
}

void TestLocalMinuteInstant::cleanupTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TestLocalMinuteInstant::instants_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<long long>("notBefore");
    QTest::addColumn<long long>("expected");

    // This lies before all the instants expected below, so as a lower bound it rules none of them
    // out.
    const long long early = utc("2027-01-01 00:00:00");
    QTest::newRow("winter") << minuteOf(2027, 1, 15, 10, 30) << early << utc("2027-01-15 09:30:00");
    QTest::newRow("summer") << minuteOf(2027, 7, 15, 10, 30) << early << utc("2027-07-15 08:30:00");
    // 2027-03-28: 02:00 CET is 03:00 CEST; the hour between does not exist.
    QTest::newRow("spring, before the gap")
        << minuteOf(2027, 3, 28, 1, 59) << early << utc("2027-03-28 00:59:00");
    QTest::newRow("spring 02:00, the end of the gap")
        << minuteOf(2027, 3, 28, 2, 0) << early << utc("2027-03-28 01:00:00");
    // Minutes in the gap collapse to its end: 02:00, 02:30 and 02:59 all give 01:00 UTC, the same
    // instant as 03:00.
    QTest::newRow("spring 02:30, the end of the gap")
        << minuteOf(2027, 3, 28, 2, 30) << early << utc("2027-03-28 01:00:00");
    QTest::newRow("spring 02:59, the end of the gap")
        << minuteOf(2027, 3, 28, 2, 59) << early << utc("2027-03-28 01:00:00");
    QTest::newRow("spring 03:00") << minuteOf(2027, 3, 28, 3, 0) << early
                                  << utc("2027-03-28 01:00:00");
    QTest::newRow("spring 03:01") << minuteOf(2027, 3, 28, 3, 1) << early
                                  << utc("2027-03-28 01:01:00");
    // 2027-10-31: 03:00 CEST is 02:00 CET; the hour from 02:00 comes twice.
    QTest::newRow("autumn 02:01, first instance")
        << minuteOf(2027, 10, 31, 2, 1) << early << utc("2027-10-31 00:01:00");
    // One millisecond past the first instance is enough to choose the second, an hour later.
    QTest::newRow("autumn 02:01, the first is before the last look")
        << minuteOf(2027, 10, 31, 2, 1) << utc("2027-10-31 00:01:00") + 1
        << utc("2027-10-31 01:01:00");
    // The result may lie before the bound: with both instances past, the later one is returned.
    QTest::newRow("autumn 02:01, both before: the later")
        << minuteOf(2027, 10, 31, 2, 1) << utc("2027-10-31 05:00:00") << utc("2027-10-31 01:01:00");
    QTest::newRow("autumn 01:59, once")
        << minuteOf(2027, 10, 31, 1, 59) << early << utc("2027-10-30 23:59:00");
    QTest::newRow("autumn 03:00, once")
        << minuteOf(2027, 10, 31, 3, 0) << early << utc("2027-10-31 02:00:00");
}

void TestLocalMinuteInstant::instants()
{
    QFETCH(int, minute);
    QFETCH(long long, notBefore);
    QFETCH(long long, expected);

    QCOMPARE(LocalMinuteInstant::instantMs(minute, notBefore), expected);
}

void TestLocalMinuteInstant::minuteAtAcrossTheChanges()
{
    // Seconds are dropped: 00:59:59 UTC is still 01:59, and one second later the local minute is
    // 03:00.
    QCOMPARE(LocalMinuteInstant::minuteAt(utc("2027-03-28 00:59:59")),
             minuteOf(2027, 3, 28, 1, 59));
    QCOMPARE(LocalMinuteInstant::minuteAt(utc("2027-03-28 01:00:00")), minuteOf(2027, 3, 28, 3, 0));
    QCOMPARE(LocalMinuteInstant::minuteAt(utc("2027-10-31 00:30:00")),
             minuteOf(2027, 10, 31, 2, 30));
    // An hour after the previous instant the local minute is again 02:30, so a minute alone can't
    // be turned back into one certain instant.
    QCOMPARE(LocalMinuteInstant::minuteAt(utc("2027-10-31 01:30:00")),
             minuteOf(2027, 10, 31, 2, 30));
    // This instant is -30000 ms, so the division has to round down: rounding towards zero would
    // give 01:00 instead of 00:59.
    QCOMPARE(LocalMinuteInstant::minuteAt(utc("1969-12-31 23:59:30")), minuteOf(1970, 1, 1, 0, 59));
}

QTEST_GUILESS_MAIN(TestLocalMinuteInstant)
#include "tst_localminuteinstant.moc"
