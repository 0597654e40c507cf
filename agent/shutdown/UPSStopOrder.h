#pragma once

#include "KavexUPSLib.h"

// The UPS's stop order of its output (outlet A, which powers this computer),
// as the shutdown sequence keeps it. The UPS takes a delay only in steps
// (tenths of a minute up to 54 s, whole minutes above, 12 s to 30 min) and
// counts it from when it takes the order: somewhere between its sending and
// its answer, or, with no answer in time, maybe not at all. A later order
// replaces the running one at the UPS. Each delay is chosen so that the
// output stays on for the OS time after the OS call that follows, and never
// stops before any order the UPS may hold would have stopped it.
//
// One object is shared by the shutdown sequence, which sends the orders and
// reads their answers, and the UPS controller, which asks it at a reopen
// whether a countdown it finds is this agent's own and whether the causes
// the UPS shows are to be reported again. Both use it on the main thread.
class UPSStopOrder
{
public:
    static constexpr int SHORTEST_DELAY = 12;
    static constexpr int LONGEST_DELAY = 1800;
    // What an answer may take beyond the time the last one took, and the
    // call to reach the OS after the last look.
    static constexpr long long SLACK_MS = 500;
    // How long before the OS call a first order may go out: the OS step
    // follows the order at the timer service's next tick.
    static constexpr long long CALL_ALLOWANCE_MS = 2000;
    // How long the wait for an order's answer may last: the library's own.
    static constexpr long long ANSWER_WAIT_MS = UT_REPLY_WAIT_MS;
    // How much later than its delay the UPS may still be counting down.
    static constexpr long long COUNT_MARGIN_MS = 10000;

    // How the last shutdown sequence ended.
    enum class Ending
    {
        None,     // none ran yet, or one runs
        Finished, // the OS shutdown went ahead
        Failed,   // the OS shutdown failed: the computer runs on
    };

    // callAllowanceMs: how long before the OS call a first order may go out;
    // answerWaitMs: how long the wait for an order's answer may last.
    explicit UPSStopOrder(long long callAllowanceMs = CALL_ALLOWANCE_MS,
                          long long answerWaitMs = ANSWER_WAIT_MS)
        : m_callAllowanceMs(callAllowanceMs), m_answerWaitMs(answerWaitMs)
    {
    }

    // The delay the UPS counts for a requested one: the next step up,
    // within the UPS's range.
    static int upsDelayStep(long long seconds);

    // The delay of a first order sent at nowMs that keeps the output on for
    // afterCall seconds after the OS call that follows, also when that call
    // comes only after the whole wait for the order's answer, and not
    // shorter than any order the UPS may hold.
    int delayFor(long long nowMs, int afterCall) const;
    // An order of that delay was sent at sentMs; replyMs is when its answer
    // came, or when the wait for it ended without one (answered false).
    void ordered(long long sentMs, long long replyMs, int delay, bool answered);
    // Just before the OS call: the delay of an order to send again, when
    // the earliest stop the UPS may hold comes before afterCall seconds
    // (and the slack) from nowMs, or the last order had no answer; 0 when none is needed or
    // none can gain a second. Its delay leaves room for its own answer, as
    // long as the last one took, and reaches past every stop already ordered.
    int delayToKeepOn(long long nowMs, int afterCall) const;
    // The delay of a repeat to send now, before the OS call, or 0. After an
    // answered order the line answers: a repeat costs about what the last
    // answer took. After one with no answer a repeat may wait out the whole
    // answer time-out: it goes out only while the call after it still
    // leaves the OS its time under the earliest stop any order sent may
    // hold. Otherwise the OS is called at once.
    int repeatDelay(long long nowMs, int afterCall) const;
    // Whether the OS call may wait laterMs for the line to come back and try
    // again: an order with no answer may be all the UPS holds, and a try
    // after the wait still leaves the call on time.
    bool callMayWait(long long nowMs, int afterCall, long long laterMs) const;
    // The latest OS call that still leaves afterCall seconds (and the
    // slack) before the earliest stop that any order sent may hold; far in
    // the future when no order runs.
    long long callDeadlineMs(long long nowMs, int afterCall) const;
    // Whether an order went out that may not have stopped the output yet.
    bool running(long long nowMs) const { return m_latestStopMs > nowMs; }
    // Whether the order the UPS holds is known: the last one was answered.
    bool answered() const { return m_answered; }
    // The orders were taken back.
    void cancelled();
    // Their cancel goes out: whatever the UPS still counts down is no longer
    // this agent's own, should the cancel not reach it.
    void disowned() { m_owned = false; }
    // Whether the UPS may be counting down an order this agent sent and
    // still stands by: a reopen leaves such a countdown running.
    bool ownCountdownMayRun(long long nowMs) const
    {
        return m_owned && m_latestStopMs != 0 && nowMs < m_latestStopMs + COUNT_MARGIN_MS;
    }

    void sequenceStarted() { m_ending = Ending::None; }
    void sequenceEnded(Ending ending)
    {
        m_ending = ending;
        m_causesReported = false;
    }
    bool lastShutdownFailed() const { return m_ending == Ending::Failed; }
    // At a reopen: whether the causes the UPS shows start a shutdown again,
    // as after a failed OS shutdown; told once.
    bool takeCausesToReportAgain();

private:
    // Whether a repeat started after laterMs and taking the whole wait for
    // its answer still leaves the OS call afterCall seconds under every
    // stop already ordered.
    bool repeatLeavesCallOnTime(long long nowMs, int afterCall, long long laterMs) const;

    long long m_callAllowanceMs;
    long long m_answerWaitMs;
    Ending m_ending = Ending::None;
    bool m_causesReported = false;
    bool m_owned = false;
    // The UPS stops the output between these two, if it took any order;
    // 0: none went out.
    long long m_earliestStopMs = 0;
    long long m_latestStopMs = 0;
    bool m_answered = true;
    long long m_lastAnswerMs = 0;
};
