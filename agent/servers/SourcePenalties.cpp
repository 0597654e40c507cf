#include "SourcePenalties.h"

#include <algorithm>

namespace {
// Sources that hold nothing any more are dropped once there are many.
constexpr size_t kForgetAbove = 4096;
} // namespace

SourcePenalties::SourcePenalties(const MonotonicClock *clock) : m_clock(clock ? clock : &m_realTime)
{
}

qint64 SourcePenalties::refusedForMs(const QString &source) const
{
    const auto found = m_sources.find(source);
    if (found == m_sources.end())
        return 0;
    return std::max<qint64>(0, found->second.refusedUntil - m_clock->nowMs());
}

qint64 SourcePenalties::refusedSinceMs(const QString &source) const
{
    const auto found = m_sources.find(source);
    const qint64 now = m_clock->nowMs();
    if (found == m_sources.end() || found->second.refusedUntil <= now)
        return -1;
    return now - (found->second.refusedUntil - found->second.periodMs);
}

qint64 SourcePenalties::endedWithoutLogon(const QString &source)
{
    const qint64 now = m_clock->nowMs();
    forgetPast(now);
    Entry &entry = m_sources[source];
    if (entry.refusedUntil > now)
        return 0;
    const bool again = entry.periodMs > 0 && now - entry.refusedUntil < LONGEST_MS;
    entry.periodMs = again ? std::min(entry.periodMs * 2, LONGEST_MS) : FIRST_MS;
    entry.refusedUntil = now + entry.periodMs;
    return entry.periodMs;
}

void SourcePenalties::loggedOn(const QString &source)
{
    const qint64 now = m_clock->nowMs();
    forgetPast(now);
    Entry &entry = m_sources[source];
    entry = Entry();
    entry.loggedOnAt = now;
}

void SourcePenalties::loggedOnAs(const QString &source, const QString &account)
{
    const auto found = m_sources.find(source);
    if (found != m_sources.end())
        found->second.account = account;
}

QString SourcePenalties::accountOf(const QString &source) const
{
    return isKnown(source) ? m_sources.at(source).account : QString();
}

bool SourcePenalties::isKnown(const QString &source) const
{
    const auto found = m_sources.find(source);
    return found != m_sources.end() && found->second.loggedOnAt >= 0 &&
           m_clock->nowMs() - found->second.loggedOnAt < KNOWN_FOR_MS;
}

void SourcePenalties::forgetPast(qint64 now)
{
    if (m_sources.size() <= kForgetAbove)
        return;
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        const Entry &entry = it->second;
        const bool penaltyOver = now - entry.refusedUntil >= LONGEST_MS;
        const bool logonOld = entry.loggedOnAt < 0 || now - entry.loggedOnAt >= KNOWN_FOR_MS;
        if (penaltyOver && logonOld)
            it = m_sources.erase(it);
        else
            ++it;
    }
}
