#include "PasswordCheckQueue.h"

#include <algorithm>

namespace {
// Sources and guesses past their time hold nothing back; they are dropped
// once there are many.
constexpr size_t kForgetAbove = 256;
} // namespace

PasswordCheckQueue::PasswordCheckQueue(const MonotonicClock *clock)
    : m_clock(clock ? clock : &m_realTime)
{
}

bool PasswordCheckQueue::hasGuessed(const QString &source) const
{
    const auto found = m_guessedAtMs.find(source);
    return found != m_guessedAtMs.end() && now() - found->second < GUESS_MEMORY_MS;
}

bool PasswordCheckQueue::add(quint64 id, const QString &source, const std::string &owner,
                             quint64 *displaced)
{
    *displaced = 0;
    forgetIdle();
    if (m_waiting >= MAX_WAITING) {
        if (hasGuessed(source))
            return false;
        // The guessing source with the most waiting gives up its newest.
        Source *victim = nullptr;
        for (const QString &key : m_turns) {
            Source &candidate = m_sources[key];
            if (hasGuessed(key) && (!victim || candidate.waiting.size() > victim->waiting.size()))
                victim = &candidate;
        }
        if (!victim)
            return false;
        *displaced = victim->waiting.back().id;
        victim->waiting.pop_back();
        --m_waiting;
        if (victim->waiting.empty()) {
            for (auto it = m_turns.begin(); it != m_turns.end(); ++it) {
                if (&m_sources[*it] == victim) {
                    m_turns.erase(it);
                    break;
                }
            }
        }
    }
    Source &entry = m_sources[source];
    if (entry.waiting.empty())
        m_turns.push_back(source);
    entry.waiting.push_back({id, owner});
    ++m_waiting;
    return true;
}

bool PasswordCheckQueue::mayStart(const Source &source) const
{
    return source.running == 0 && !source.waiting.empty() &&
           (!source.started || now() - source.lastStartMs >= SOURCE_INTERVAL_MS);
}

quint64 PasswordCheckQueue::takeNext(bool firstOnly)
{
    for (const bool guessers : {false, true}) {
        if (guessers && firstOnly)
            break;
        for (auto it = m_turns.begin(); it != m_turns.end(); ++it) {
            const QString key = *it;
            Source &source = m_sources[key];
            if (hasGuessed(key) != guessers || !mayStart(source))
                continue;
            const quint64 id = source.waiting.front().id;
            source.waiting.pop_front();
            --m_waiting;
            source.running = id;
            source.started = true;
            source.lastStartMs = now();
            m_runningSource[id] = key;
            // Its next check waits for every other source's turn.
            m_turns.erase(it);
            if (!source.waiting.empty())
                m_turns.push_back(key);
            return id;
        }
    }
    return 0;
}

int PasswordCheckQueue::msUntilNext() const
{
    long long soonest = -1;
    for (const QString &key : m_turns) {
        const Source &source = m_sources.at(key);
        if (source.running != 0)
            continue;
        const long long due =
            source.started ? std::max(0LL, source.lastStartMs + SOURCE_INTERVAL_MS - now()) : 0;
        if (soonest < 0 || due < soonest)
            soonest = due;
    }
    return int(soonest);
}

void PasswordCheckQueue::finished(quint64 id, bool matched)
{
    const auto found = m_runningSource.find(id);
    if (found == m_runningSource.end())
        return;
    const QString key = found->second;
    m_runningSource.erase(found);
    Source &source = m_sources[key];
    if (source.running == id)
        source.running = 0;
    if (!matched)
        m_guessedAtMs[key] = now();
}

void PasswordCheckQueue::loggedOn(const QString &source)
{
    const auto found = m_sources.find(source);
    if (found != m_sources.end())
        found->second.started = false;
}

std::vector<quint64> PasswordCheckQueue::dropOwner(const std::string &owner)
{
    std::vector<quint64> dropped;
    for (auto it = m_turns.begin(); it != m_turns.end();) {
        Source &source = m_sources[*it];
        const auto mine = [&owner](const Entry &entry) { return entry.owner == owner; };
        for (const Entry &entry : source.waiting) {
            if (mine(entry))
                dropped.push_back(entry.id);
        }
        source.waiting.erase(std::remove_if(source.waiting.begin(), source.waiting.end(), mine),
                             source.waiting.end());
        if (source.waiting.empty())
            it = m_turns.erase(it);
        else
            ++it;
    }
    m_waiting -= int(dropped.size());
    return dropped;
}

void PasswordCheckQueue::forgetIdle()
{
    if (m_sources.size() > kForgetAbove) {
        for (auto it = m_sources.begin(); it != m_sources.end();) {
            const Source &source = it->second;
            if (source.waiting.empty() && source.running == 0 &&
                now() - source.lastStartMs >= SOURCE_INTERVAL_MS)
                it = m_sources.erase(it);
            else
                ++it;
        }
    }
    if (m_guessedAtMs.size() > kForgetAbove) {
        for (auto it = m_guessedAtMs.begin(); it != m_guessedAtMs.end();) {
            if (now() - it->second >= GUESS_MEMORY_MS)
                it = m_guessedAtMs.erase(it);
            else
                ++it;
        }
    }
}
