// The pacing of failed logins: one slot a delay apart per source, whichever
// connection the failures come on.

#include "FailedLoginPacer.h"
#include "HandClock.h"

#include <QTest>

class TestFailedLoginPacer : public QObject
{
    Q_OBJECT

private slots:
    void failuresTakeSlots_data();
    void failuresTakeSlots();
    void slotsPassWithTime();
};

// Failures that arrive together, each with its source and age; the holds
// expected, in order.
void TestFailedLoginPacer::failuresTakeSlots_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("holds");
    QTest::newRow("one failure: a delay after its request")
        << QStringList{"192.0.2.1"} << QList<int>{300} << QList<int>{700};
    QTest::newRow("one source, many connections")
        << QStringList{"192.0.2.1", "192.0.2.1", "192.0.2.1", "192.0.2.1"} << QList<int>{0, 0, 0, 0}
        << QList<int>{1000, 2000, 3000, 4000};
    QTest::newRow("other sources' failures hold nobody back")
        << QStringList{"uid 65534", "uid 65534", "uid 65534", "uid 0", "192.0.2.2"}
        << QList<int>{0, 0, 0, 0, 0} << QList<int>{1000, 2000, 3000, 1000, 1000};
    QTest::newRow("a late answer is not held further")
        << QStringList{"uid 0"} << QList<int>{1500} << QList<int>{0};
}

void TestFailedLoginPacer::failuresTakeSlots()
{
    QFETCH(QStringList, sources);
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, holds);
    HandClock clock;
    FailedLoginPacer pacer(1000, &clock);
    QList<int> got;
    for (int i = 0; i < sources.size(); ++i)
        got << pacer.holdFailure(sources[i], ages[i]);
    QCOMPARE(got, holds);
}

void TestFailedLoginPacer::slotsPassWithTime()
{
    HandClock clock;
    FailedLoginPacer pacer(1000, &clock);
    QCOMPARE(pacer.holdFailure("192.0.2.1", 0), 1000);
    QCOMPARE(pacer.holdFailure("192.0.2.1", 0), 2000);
    // Once those answers are out, a failure waits only its own delay again.
    clock.now += 2500;
    QCOMPARE(pacer.holdFailure("192.0.2.1", 0), 1000);
}

QTEST_GUILESS_MAIN(TestFailedLoginPacer)
#include "tst_failedloginpacer.moc"
