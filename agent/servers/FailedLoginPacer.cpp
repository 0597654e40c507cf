/*
 * Turns each failed login into a waiting time by storing, per source, the earliest moment its next
 * failure may be answered.
 */
#include "FailedLoginPacer.h"

#include <algorithm>

namespace {
// Slots in the past hold nothing back; they are dropped once there are many.
constexpr size_t kForgetAbove = 256;
} // namespace

FailedLoginPacer::FailedLoginPacer(int delayMs, const MonotonicClock *clock)
    : m_delayMs(delayMs), m_clock(clock ? clock : &m_realTime)
{
}

int FailedLoginPacer::holdFailure(const QString &source, qint64 receivedMsAgo)
{
    const qint64 now = m_clock->nowMs();
    forgetPast(now);
    // With a delay of 1000, two failures received at time 5000 take slots 6000 and 7000, so their
    // replies are held 1000 and 2000 ms.
    qint64 slot = now - receivedMsAgo + m_delayMs;
    const auto found = m_nextSlot.find(source);
    if (found != m_nextSlot.end())
        slot = std::max(slot, found->second);
    m_nextSlot[source] = slot + m_delayMs;
    return int(std::max<qint64>(0, slot - now));
}

void FailedLoginPacer::forgetPast(qint64 now)
{
    if (m_nextSlot.size() <= kForgetAbove)
        return;
    for (auto it = m_nextSlot.begin(); it != m_nextSlot.end();) {
        if (it->second <= now)
            it = m_nextSlot.erase(it);
        else
            ++it;
    }
}
