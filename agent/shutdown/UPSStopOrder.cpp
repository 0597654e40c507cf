#include "UPSStopOrder.h"

#include <algorithm>

int UPSStopOrder::upsDelayStep(long long seconds)
{
    constexpr long long tenthsUpTo = 54;
    if (seconds <= SHORTEST_DELAY)
        return SHORTEST_DELAY;
    if (seconds <= tenthsUpTo)
        return static_cast<int>((seconds + 5) / 6 * 6);
    return static_cast<int>(std::min<long long>((seconds + 59) / 60 * 60, LONGEST_DELAY));
}

int UPSStopOrder::delayFor(long long nowMs, int afterCall) const
{
    long long needMs = static_cast<long long>(std::max(afterCall, 0)) * 1000 + m_callAllowanceMs;
    needMs = std::max(needMs, m_latestStopMs - nowMs);
    return upsDelayStep((needMs + 999) / 1000);
}

void UPSStopOrder::ordered(long long sentMs, long long answeredMs, int delay)
{
    m_earliestStopMs = sentMs + static_cast<long long>(delay) * 1000;
    m_latestStopMs = answeredMs + static_cast<long long>(delay) * 1000;
}

int UPSStopOrder::delayToKeepOn(long long nowMs, int afterCall) const
{
    if (!running(nowMs) ||
        m_earliestStopMs >= nowMs + static_cast<long long>(std::max(afterCall, 0)) * 1000)
        return 0;
    // The UPS counts in seconds: an order that gains less is not worth it
    // (the longest order, sent a moment before the call).
    const int delay = delayFor(nowMs, afterCall);
    return nowMs + static_cast<long long>(delay) * 1000 >= m_latestStopMs + 1000 ? delay : 0;
}
