/*
 * Computes instants on a grid of origin plus whole intervals.
 */
#include "TickSchedule.h"

#include <algorithm>
#include <chrono>

long long TickSchedule::realNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long TickSchedule::nextTick(long long nowMs) const
{
    if (nowMs < origin)
        return origin + interval;
    // Strictly after nowMs: with origin 1000 and interval 500, 1500 gives 2000.
    return origin + ((nowMs - origin) / interval + 1) * interval;
}

long long TickSchedule::lastTick(long long nowMs) const
{
    if (nowMs < origin + interval)
        return kNoTick;
    return origin + (nowMs - origin) / interval * interval;
}

long long TickSchedule::tickFor(long long dueMs, long long nowMs) const
{
    // The result never precedes the next tick, even for something overdue; on that grid, due 1600
    // at 1100 gives 2000.
    const long long next = nextTick(nowMs);
    if (dueMs <= next)
        return next;
    // Rounded up to the grid: the tick at or after the due instant.
    return origin + ((dueMs - origin) + interval - 1) / interval * interval;
}
