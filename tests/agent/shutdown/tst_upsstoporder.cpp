#include "UPSStopOrder.h"

#include <QtTest>

// The delays of the UPS's stop order: steps the UPS takes, the time the OS
// call may follow the order, and an order already running.
class TestUPSStopOrder : public QObject
{
    Q_OBJECT

private slots:
    void upsDelayStep_data();
    void upsDelayStep();
    void delayForFirstOrder_data();
    void delayForFirstOrder();
    void laterOrderKeepsTheRunningStop_data();
    void laterOrderKeepsTheRunningStop();
    void renewalAtTheCall_data();
    void renewalAtTheCall();
};

void TestUPSStopOrder::upsDelayStep_data()
{
    QTest::addColumn<qlonglong>("seconds");
    QTest::addColumn<int>("step");
    QTest::newRow("none") << 0LL << 12;
    QTest::newRow("below the shortest") << 5LL << 12;
    QTest::newRow("shortest") << 12LL << 12;
    QTest::newRow("tenth up") << 13LL << 18;
    QTest::newRow("last tenth") << 54LL << 54;
    QTest::newRow("past the tenths") << 55LL << 60;
    QTest::newRow("one minute") << 60LL << 60;
    QTest::newRow("just past a minute") << 61LL << 120;
    QTest::newRow("longest") << 1800LL << 1800;
    QTest::newRow("beyond the longest") << 1801LL << 1800;
    QTest::newRow("far beyond") << 100000000000LL << 1800;
}

void TestUPSStopOrder::upsDelayStep()
{
    QFETCH(qlonglong, seconds);
    QFETCH(int, step);
    QCOMPARE(UPSStopOrder::upsDelayStep(seconds), step);
}

void TestUPSStopOrder::delayForFirstOrder_data()
{
    QTest::addColumn<int>("afterCall");
    QTest::addColumn<int>("allowanceMs");
    QTest::addColumn<int>("delay");
    // A whole-minute OS time lands on the UPS's grid: the call's allowance
    // takes the order to the next minute, never short of it.
    QTest::newRow("default OS time") << 180 << 2000 << 240;
    QTest::newRow("a minute") << 60 << 2000 << 120;
    QTest::newRow("tenths") << 20 << 2000 << 24;
    QTest::newRow("allowance to the last tenth") << 52 << 2000 << 54;
    QTest::newRow("allowance past the tenths") << 53 << 2000 << 60;
    QTest::newRow("part of a second") << 60 << 1 << 120;
    QTest::newRow("no allowance") << 60 << 0 << 60;
    QTest::newRow("no OS time") << 0 << 2000 << 12;
    QTest::newRow("negative taken as none") << -30 << 0 << 12;
    QTest::newRow("beyond the longest") << 1800 << 2000 << 1800;
}

void TestUPSStopOrder::delayForFirstOrder()
{
    QFETCH(int, afterCall);
    QFETCH(int, allowanceMs);
    QFETCH(int, delay);
    const UPSStopOrder order(allowanceMs);
    QVERIFY(!order.running(1000));
    QCOMPARE(order.delayFor(1000, afterCall), delay);
    // Nothing runs that a call could need renewed.
    QCOMPARE(order.delayToKeepOn(1000, afterCall), 0);
}

void TestUPSStopOrder::laterOrderKeepsTheRunningStop_data()
{
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<qlonglong>("laterMs"); // when the later order goes out
    QTest::addColumn<int>("afterCall");
    QTest::addColumn<int>("delay");
    // An order of 120 s, then 39 s later one of a 12 s OS time: 81 s are
    // left, the next step up is 120 s.
    QTest::newRow("running order longer") << 120 << 39000LL << 10 << 120;
    QTest::newRow("left within the tenths") << 60 << 20000LL << 10 << 42;
    QTest::newRow("later order longer") << 60 << 20000LL << 60 << 120;
    QTest::newRow("running order over") << 60 << 61000LL << 10 << 12;
}

void TestUPSStopOrder::laterOrderKeepsTheRunningStop()
{
    QFETCH(int, firstDelay);
    QFETCH(qlonglong, laterMs);
    QFETCH(int, afterCall);
    QFETCH(int, delay);
    UPSStopOrder order(2000);
    // Sent at 0, answered 500 ms later: the UPS may count from then.
    order.ordered(0, 500, firstDelay);
    const int later = order.delayFor(laterMs, afterCall);
    QCOMPARE(later, delay);
    const qlonglong runningStop = 500 + firstDelay * 1000LL;
    if (laterMs < runningStop)
        QVERIFY(laterMs + later * 1000LL >= runningStop);
}

void TestUPSStopOrder::renewalAtTheCall_data()
{
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("afterCall");
    QTest::addColumn<qlonglong>("callMs");
    QTest::addColumn<int>("renewal"); // 0: none
    // An order of 60 s sent at 0 with no room: a call at 1.5 s would see
    // the output go off 58.5 s after it.
    QTest::newRow("late call") << 60 << 60 << 1500LL << 120;
    QTest::newRow("call in time") << 60 << 60 << 0LL << 0;
    QTest::newRow("shorter OS time covered") << 60 << 50 << 9000LL << 0;
    QTest::newRow("shorter OS time not covered") << 60 << 50 << 10500LL << 54;
    // The longest order can gain only the time since it went out.
    QTest::newRow("longest order, call a moment later") << 1800 << 1800 << 300LL << 0;
    QTest::newRow("longest order, call late") << 1800 << 1800 << 1500LL << 1800;
}

void TestUPSStopOrder::renewalAtTheCall()
{
    QFETCH(int, firstDelay);
    QFETCH(int, afterCall);
    QFETCH(qlonglong, callMs);
    QFETCH(int, renewal);
    UPSStopOrder order(1000);
    order.ordered(0, 0, firstDelay);
    QVERIFY(order.running(callMs));
    QCOMPARE(order.delayToKeepOn(callMs, afterCall), renewal);
}

QTEST_GUILESS_MAIN(TestUPSStopOrder)
#include "tst_upsstoporder.moc"
