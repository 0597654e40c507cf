#include "UPSStopOrder.h"

#include <algorithm>
#include <limits>

namespace {
long long secondsMs(int seconds)
{
    return static_cast<long long>(seconds) * 1000;
}
} // namespace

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
    // A line that dies after taking the order leaves the call to follow the
    // wait for its answer.
    long long needMs = secondsMs(std::max(afterCall, 0)) + m_callAllowanceMs + m_answerWaitMs;
    needMs = std::max(needMs, m_latestStopMs - nowMs);
    return upsDelayStep((needMs + 999) / 1000);
}

long long UPSStopOrder::callDeadlineMs(long long nowMs, int afterCall) const
{
    if (!running(nowMs))
        return std::numeric_limits<long long>::max();
    return m_earliestStopMs - secondsMs(std::max(afterCall, 0)) - SLACK_MS;
}

void UPSStopOrder::ordered(long long sentMs, long long replyMs, int delay, bool answered)
{
    const long long earliest = sentMs + secondsMs(delay);
    const long long latest = replyMs + secondsMs(delay);
    if (answered || !running(sentMs)) {
        // The UPS holds this order, or no earlier one is left to hold.
        m_earliestStopMs = earliest;
        m_latestStopMs = latest;
    } else {
        // It holds this one or the one before.
        m_earliestStopMs = std::min(m_earliestStopMs, earliest);
        m_latestStopMs = std::max(m_latestStopMs, latest);
    }
    m_answered = answered;
    m_owned = true;
    m_lastAnswerMs = std::max(replyMs - sentMs, 0LL);
}

int UPSStopOrder::delayToKeepOn(long long nowMs, int afterCall) const
{
    const long long needStopMs = nowMs + secondsMs(std::max(afterCall, 0)) + SLACK_MS;
    if (!running(nowMs) || (m_answered && m_earliestStopMs >= needStopMs))
        return 0;
    // The call follows this order's answer, which may take as long as the
    // last one took; the order never stops the output before one already
    // running would have.
    long long needMs = secondsMs(std::max(afterCall, 0)) + m_lastAnswerMs + SLACK_MS;
    needMs = std::max(needMs, m_latestStopMs - nowMs);
    const int delay = upsDelayStep((needMs + 999) / 1000);
    // The UPS counts in seconds: an order that gains less is not worth it
    // (the longest order, sent a moment before), unless the last one went
    // unanswered and the UPS may not hold it at all.
    if (m_answered && nowMs + secondsMs(delay) < m_earliestStopMs + 1000)
        return 0;
    return delay;
}

bool UPSStopOrder::repeatLeavesCallOnTime(long long nowMs, int afterCall, long long laterMs) const
{
    return nowMs + laterMs + m_answerWaitMs <= callDeadlineMs(nowMs, afterCall);
}

int UPSStopOrder::repeatDelay(long long nowMs, int afterCall) const
{
    const int delay = delayToKeepOn(nowMs, afterCall);
    if (delay == 0 || (!m_answered && !repeatLeavesCallOnTime(nowMs, afterCall, 0)))
        return 0;
    return delay;
}

bool UPSStopOrder::callMayWait(long long nowMs, int afterCall, long long laterMs) const
{
    return delayToKeepOn(nowMs, afterCall) != 0 &&
           repeatLeavesCallOnTime(nowMs, afterCall, laterMs);
}

void UPSStopOrder::cancelled()
{
    m_earliestStopMs = 0;
    m_latestStopMs = 0;
    m_answered = true;
    m_lastAnswerMs = 0;
    m_owned = false;
}

bool UPSStopOrder::takeCausesToReportAgain()
{
    if (m_ending != Ending::Failed || m_causesReported)
        return false;
    m_causesReported = true;
    return true;
}
