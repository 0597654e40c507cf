#pragma once

#include <limits>

// The ticks of a worker that counts waiting time: a fixed grid, one tick per
// interval from the instant it started, in real (steady) milliseconds. A
// worker that knows when its next entry falls due sleeps through the ticks
// before that one: skipping a tick at which nothing can fall due leaves
// every delivery on the tick it would have had.
class TickSchedule
{
public:
    static constexpr long long kNoTick = std::numeric_limits<long long>::min();

    explicit TickSchedule(int intervalMs) : interval(intervalMs > 0 ? intervalMs : 1) {}

    static long long realNowMs();

    void start(long long nowMs) { origin = nowMs; }
    int intervalMs() const { return interval; }
    // The first tick after nowMs.
    long long nextTick(long long nowMs) const;
    // The latest tick at or before nowMs; kNoTick when none has come yet.
    long long lastTick(long long nowMs) const;
    // The first tick after nowMs at which something due at dueMs is due.
    long long tickFor(long long dueMs, long long nowMs) const;

private:
    int interval;
    long long origin = 0;
};
