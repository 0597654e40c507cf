#pragma once

// The UPS's stop order of its output (outlet A, which powers this computer),
// as the shutdown sequence keeps it. The UPS takes a delay only in steps
// (tenths of a minute up to 54 s, whole minutes above, 12 s to 30 min) and
// counts it from the order, which goes out before the OS shutdown call. Each
// delay is chosen so that the output stays on for the OS time after that
// call, and never stops before the order already running would have stopped
// it: a later order replaces the running one at the UPS.
class UPSStopOrder
{
public:
    static constexpr int SHORTEST_DELAY = 12;
    static constexpr int LONGEST_DELAY = 1800;

    // callAllowanceMs: how long before the OS call an order may go out.
    explicit UPSStopOrder(long long callAllowanceMs) : m_callAllowanceMs(callAllowanceMs) {}

    // The delay the UPS counts for a requested one: the next step up,
    // within the UPS's range.
    static int upsDelayStep(long long seconds);

    // The delay of an order sent at nowMs that keeps the output on for
    // afterCall seconds after the OS call that follows, and not shorter
    // than the running order's.
    int delayFor(long long nowMs, int afterCall) const;
    // An order of that delay was sent at sentMs and answered at answeredMs:
    // the UPS took it in between.
    void ordered(long long sentMs, long long answeredMs, int delay);
    // At the OS call: the delay of a new order when the running one would
    // stop the output before afterCall seconds from nowMs and a new one
    // stops it a second or more later; 0 when none is needed or none helps.
    int delayToKeepOn(long long nowMs, int afterCall) const;
    // Whether an order went out that has not stopped the output yet.
    bool running(long long nowMs) const { return m_latestStopMs > nowMs; }

private:
    long long m_callAllowanceMs;
    // The running order stops the output between these two; 0: none went out.
    long long m_earliestStopMs = 0;
    long long m_latestStopMs = 0;
};
