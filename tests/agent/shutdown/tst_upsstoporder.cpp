#include "UPSStopOrder.h"

#include <QtTest>

#include <limits>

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
    void slowAnswerBeforeTheCall_data();
    void slowAnswerBeforeTheCall();
    void unansweredOrdersAddUp();
    void ownCountdownAtAReopen_data();
    void ownCountdownAtAReopen();
    void causesReportedAgainOnceAfterAFailedShutdown();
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
    QTest::addColumn<int>("answerWaitMs");
    QTest::addColumn<int>("delay");
    // A whole-minute OS time lands on the UPS's grid: the call's allowance
    // takes the order to the next minute, never short of it.
    QTest::newRow("default OS time") << 180 << 2000 << 0 << 240;
    QTest::newRow("a minute") << 60 << 2000 << 0 << 120;
    QTest::newRow("tenths") << 20 << 2000 << 0 << 24;
    QTest::newRow("allowance to the last tenth") << 52 << 2000 << 0 << 54;
    QTest::newRow("allowance past the tenths") << 53 << 2000 << 0 << 60;
    QTest::newRow("part of a second") << 60 << 1 << 0 << 120;
    QTest::newRow("no allowance") << 60 << 0 << 0 << 60;
    QTest::newRow("no OS time") << 0 << 2000 << 0 << 12;
    QTest::newRow("negative taken as none") << -30 << 0 << 0 << 12;
    QTest::newRow("beyond the longest") << 1800 << 2000 << 0 << 1800;
    // The agent's own figures: the call may follow the whole 5 s wait for
    // the order's answer.
    QTest::newRow("answer wait, 20 s") << 20 << 2000 << 5000 << 30;
    QTest::newRow("answer wait, 47 s to the last tenth") << 47 << 2000 << 5000 << 54;
    QTest::newRow("answer wait, 58 s") << 58 << 2000 << 5000 << 120;
    QTest::newRow("answer wait, a minute") << 60 << 2000 << 5000 << 120;
    QTest::newRow("answer wait, 178 s") << 178 << 2000 << 5000 << 240;
    QTest::newRow("answer wait, default OS time") << 180 << 2000 << 5000 << 240;
}

void TestUPSStopOrder::delayForFirstOrder()
{
    QFETCH(int, afterCall);
    QFETCH(int, allowanceMs);
    QFETCH(int, answerWaitMs);
    QFETCH(int, delay);
    UPSStopOrder order(allowanceMs, answerWaitMs);
    QVERIFY(!order.running(1000));
    QCOMPARE(order.delayFor(1000, afterCall), delay);
    // Nothing runs that a call could need renewed, nor a call wait for.
    QCOMPARE(order.delayToKeepOn(1000, afterCall), 0);
    QCOMPARE(order.callDeadlineMs(1000, afterCall), std::numeric_limits<long long>::max());
    // A line that dies once it took the order: a call at the end of the
    // wait for its answer still leaves the OS its time and the slack.
    order.ordered(1000, 1000 + answerWaitMs, delay, false);
    if (afterCall > 0 && afterCall < 1800)
        QVERIFY(order.callDeadlineMs(1000 + answerWaitMs, afterCall) >=
                1000 + answerWaitMs + allowanceMs - UPSStopOrder::SLACK_MS);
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
    UPSStopOrder order(2000, 0);
    // Sent at 0, answered 500 ms later: the UPS may count from then.
    order.ordered(0, 500, firstDelay, true);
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
    QTest::newRow("call in time") << 60 << 59 << 0LL << 0;
    QTest::newRow("call in time, no slack") << 60 << 60 << 0LL << 120;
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
    UPSStopOrder order(1000, 0);
    order.ordered(0, 0, firstDelay, true);
    QVERIFY(order.running(callMs));
    QCOMPARE(order.delayToKeepOn(callMs, afterCall), renewal);
}

// The UPS takes each order when it arrives and answers it answerMs later
// (past the 5 s time-out: no answer; the next order is answered a second
// later). The first order goes out at 0, the OS call follows its answer at
// the next timer tick, 300 ms later, after any repeats. The output must stay
// on for the OS time after the call, by the order the UPS really holds.
void TestUPSStopOrder::slowAnswerBeforeTheCall_data()
{
    QTest::addColumn<int>("answerWaitMs"); // the room a first order leaves for its answer
    QTest::addColumn<int>("osSeconds");
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<int>("firstDelay");
    QTest::addColumn<int>("repeatDelay"); // 0: none sent
    const struct
    {
        int wait;
        int os;
        int first;
        QList<int> repeats; // by answer time 0, 1.5, 2.5, 3, 6 s
    } grids[] = {
        // No room for the answer, just below a step: the first order has
        // none to spare, and a late answer needs the repeat.
        {0, 58, 60, {0, 60, 120, 120, 120}},
        {0, 178, 180, {0, 180, 240, 240, 240}},
        // On a step: the allowance takes the first order to the next one, and
        // only an order with no answer is sent again (never shorter).
        {0, 60, 120, {0, 0, 0, 0, 120}},
        {0, 180, 240, {0, 0, 0, 0, 240}},
        // The agent's room for the whole answer wait: an answer in time
        // needs no repeat.
        {5000, 20, 30, {0, 0, 0, 0, 30}},
        {5000, 58, 120, {0, 0, 0, 0, 120}},
        {5000, 178, 240, {0, 0, 0, 0, 240}},
    };
    const int answers[] = {0, 1500, 2500, 3000, 6000};
    for (const auto &grid : grids) {
        for (int i = 0; i < 5; ++i)
            QTest::addRow("room %d ms, OS %d s, answer %d ms", grid.wait, grid.os, answers[i])
                << grid.wait << grid.os << answers[i] << grid.first << grid.repeats[i];
    }
}

void TestUPSStopOrder::slowAnswerBeforeTheCall()
{
    QFETCH(int, answerWaitMs);
    QFETCH(int, osSeconds);
    QFETCH(int, answerMs);
    QFETCH(int, firstDelay);
    QFETCH(int, repeatDelay);
    constexpr long long timeOutMs = 5000;
    UPSStopOrder order(2000, answerWaitMs);
    const int first = order.delayFor(0, osSeconds);
    QCOMPARE(first, firstDelay);
    const bool answered = answerMs <= timeOutMs;
    long long now = answered ? answerMs : timeOutMs;
    order.ordered(0, now, first, answered);
    now += 300;

    long long heldSentMs = 0;
    int heldDelay = first;
    QList<int> repeats;
    for (int i = 0; i < 3; ++i) {
        const int delay = order.delayToKeepOn(now, osSeconds);
        if (delay == 0)
            break;
        repeats << delay;
        // Never shorter than any stop already ordered.
        QVERIFY(now + delay * 1000LL >= (answered ? answerMs : timeOutMs) + first * 1000LL);
        const long long reply = now + (answered ? answerMs : 1000);
        order.ordered(now, reply, delay, true);
        heldSentMs = now;
        heldDelay = delay;
        now = reply;
    }
    QCOMPARE(repeats.value(0), repeatDelay);
    QVERIFY2(repeats.size() <= 1, "one repeat is enough when it leaves room for its answer");
    const long long room = heldSentMs + heldDelay * 1000LL - now;
    QVERIFY2(room >= osSeconds * 1000LL, qPrintable(QString::number(room)));
    QCOMPARE(order.delayToKeepOn(now, osSeconds), 0);
}

// Orders with no answer: the UPS may hold any of them, or the answered one
// before them; the earliest of those counts, and a new order reaches past the
// latest.
void TestUPSStopOrder::unansweredOrdersAddUp()
{
    // An answered order of 60 s at 0, then one of 120 s at 10 s that is
    // answered, or left without an answer at the 5 s time-out.
    UPSStopOrder known(2000, 0);
    known.ordered(0, 200, 60, true);
    known.ordered(10000, 10300, 120, true);
    UPSStopOrder unknown(2000, 0);
    unknown.ordered(0, 200, 60, true);
    unknown.ordered(10000, 15000, 120, false);
    QVERIFY(known.answered());
    QVERIFY(!unknown.answered());
    // The UPS holds 130 s: a 50 s OS time from 15.3 s is covered.
    QCOMPARE(known.delayToKeepOn(15300, 50), 0);
    // It may hold only the first order, 60 s from 0: sent again, reaching
    // past the latest stop either order may hold (15 s + 120 s).
    QCOMPARE(unknown.delayToKeepOn(15300, 50), 120);
    // Also when the first order alone would cover the OS time.
    QCOMPARE(unknown.delayToKeepOn(15300, 5), 120);
    QVERIFY(unknown.running(134000));
    unknown.ordered(15300, 15500, 120, true);
    QCOMPARE(unknown.delayToKeepOn(15600, 50), 0);
    // Taken back: nothing runs, nothing is sent again.
    unknown.cancelled();
    QVERIFY(!unknown.running(15600));
    QCOMPARE(unknown.delayToKeepOn(15600, 60), 0);
}

// What a reopen of the UPS leaves running: an order this agent sent, until
// its latest stop and the UPS's margin, answered or not, unless its cancel
// went out.
void TestUPSStopOrder::ownCountdownAtAReopen_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("then"); // "", "cancel sent", "cancelled"
    QTest::addColumn<qlonglong>("afterReplyMs");
    QTest::addColumn<bool>("own");
    const qlonglong stop = 30000, margin = UPSStopOrder::COUNT_MARGIN_MS;
    QTest::newRow("answered, before its stop") << true << "" << stop - 1 << true;
    QTest::newRow("answered, within the margin") << true << "" << stop + margin - 1 << true;
    QTest::newRow("answered, past the margin") << true << "" << stop + margin << false;
    QTest::newRow("unanswered, within the margin") << false << "" << stop + margin - 1 << true;
    QTest::newRow("cancel sent, no answer") << true << "cancel sent" << qlonglong(1000) << false;
    QTest::newRow("cancelled") << true << "cancelled" << qlonglong(1000) << false;
}

void TestUPSStopOrder::ownCountdownAtAReopen()
{
    QFETCH(bool, answered);
    QFETCH(QString, then);
    QFETCH(qlonglong, afterReplyMs);
    QFETCH(bool, own);
    UPSStopOrder order;
    QVERIFY(!order.ownCountdownMayRun(0));
    const long long sent = 100000, reply = sent + 5000;
    order.ordered(sent, reply, 30, answered);
    if (then == "cancel sent")
        order.disowned();
    else if (then == "cancelled")
        order.cancelled();
    QCOMPARE(order.ownCountdownMayRun(reply + afterReplyMs), own);
}

void TestUPSStopOrder::causesReportedAgainOnceAfterAFailedShutdown()
{
    UPSStopOrder order;
    QVERIFY(!order.takeCausesToReportAgain());
    order.sequenceEnded(UPSStopOrder::Ending::Finished);
    QVERIFY(!order.lastShutdownFailed());
    QVERIFY(!order.takeCausesToReportAgain());
    // Each failed shutdown has its causes reported again at one reopen.
    for (int round = 0; round < 2; ++round) {
        order.sequenceStarted();
        QVERIFY(!order.takeCausesToReportAgain());
        order.sequenceEnded(UPSStopOrder::Ending::Failed);
        QVERIFY(order.lastShutdownFailed());
        QVERIFY(order.takeCausesToReportAgain());
        QVERIFY(!order.takeCausesToReportAgain());
    }
}

QTEST_GUILESS_MAIN(TestUPSStopOrder)
#include "tst_upsstoporder.moc"
