#include "LogDBWriter.h"

#include "CurrentThreadName.h"
#include "LogDB.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>

namespace {
std::atomic<LogDBWriter *> g_installed{nullptr};
std::atomic<bool> g_processStops{false};
} // namespace

// The thread starts while members are still being constructed; run uses only those declared before
// m_thread, so that order must stay.
LogDBWriter::LogDBWriter()
    : m_thread([this] {
          setCurrentThreadName("LogDBWriter");
          run();
      })
{
}

LogDBWriter::~LogDBWriter()
{
    LogDBWriter *self = this;
    // Clears the pointer only if it still names this writer; one installed later stays.
    g_installed.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The watch ends only after this join, so that it also covers the last writes.
    m_thread.join();
    if (m_stopWatch.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_stopMutex);
            m_stopped = true;
        }
        m_stopWake.notify_all();
        m_stopWatch.join();
    }
}

void LogDBWriter::limitStop(int boundMs)
{
    g_processStops = true;
    if (m_stopWatch.joinable())
        return;
    m_stopBoundMs = boundMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    m_stopWatch = std::thread([this, deadline] { watchStop(deadline); });
}

void LogDBWriter::watchStop(std::chrono::steady_clock::time_point deadline)
{
    ::pthread_setname_np(::pthread_self(), "log stop watch");
    std::unique_lock<std::mutex> lock(m_stopMutex);
    if (m_stopWake.wait_until(lock, deadline, [this] { return m_stopped; }))
        return;
    // A stop held by something else, or a disk still taking entries, is
    // not cut short: the entries must stay put for a second.
    unsigned long long settled = LogDB::SettledCount();
    for (;;) {
        if (m_stopWake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopped; }))
            return;
        const unsigned long long now = LogDB::SettledCount();
        const unsigned long long unwritten = LogDB::UnwrittenCount();
        // With 3 unwritten, a settled count of 500 at two looks in a row ends the process; 501 at
        // the second earns another second.
        if (unwritten > 0 && now == settled) {
            std::fprintf(stderr,
                         "Sentrel: %llu log entries could not be written in the %d s the stop "
                         "waits for the disk; they are lost\n",
                         unwritten, m_stopBoundMs / 1000);
            std::fflush(stderr);
            // _Exit runs no destructors, so nothing here tries to join the blocked writer thread.
            std::_Exit(EXIT_FAILURE);
        }
        settled = now;
    }
}

bool LogDBWriter::processStops()
{
    return g_processStops.load();
}

LogDBWriter *LogDBWriter::installed()
{
    return g_installed.load();
}

void LogDBWriter::install()
{
    g_installed.store(this);
}

void LogDBWriter::add(const Turn &turn)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A store being written now is queued again, behind the others.
        if (std::find(m_pending.begin(), m_pending.end(), turn) == m_pending.end())
            m_pending.push_back(turn);
    }
    m_wake.notify_one();
}

void LogDBWriter::wake(LogDB *store)
{
    add({store, false});
}

void LogDBWriter::wakeForTruncation(LogDB *store)
{
    add({store, true});
}

void LogDBWriter::forget(LogDB *store)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [store](const Turn &turn) { return turn.store == store; }),
                    m_pending.end());
    m_progress.wait(lock, [&] { return m_current != store; });
}

void LogDBWriter::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, since a turn is popped before its entries are written.
    m_progress.wait(lock, [&] { return m_pending.empty() && m_current == nullptr; });
}

void LogDBWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty())
            break; // stopping, and everything written
        Turn turn = m_pending.front();
        m_pending.pop_front();
        // A stop writes the entries; the next start removes what is left.
        if (turn.truncation && m_stopping)
            continue;
        // A slice of removals lets the entries queued by then go first; once
        // they had their turns it goes, but only one slice of all the logs'
        // removals between two write turns, so an entry waits for one slice
        // at most however many logs remove files.
        if (turn.truncation && (!turn.deferred || m_sliceSinceWrite) &&
            std::any_of(m_pending.begin(), m_pending.end(),
                        [](const Turn &other) { return !other.truncation; })) {
            turn.deferred = true;
            m_pending.push_back(turn);
            continue;
        }
        m_sliceSinceWrite = turn.truncation;
        m_current = turn.store;
        lock.unlock();
        // A store a reader holds is written when the reader lets it go.
        // Either way, true when the store wants a truncation turn (again).
        const bool truncation =
            turn.truncation ? m_current->TruncateQueued() : m_current->WriteQueued();
        lock.lock();
        const Turn trim{m_current, true};
        if (truncation && std::find(m_pending.begin(), m_pending.end(), trim) == m_pending.end())
            m_pending.push_back(trim);
        m_current = nullptr;
        m_progress.notify_all();
    }
    m_progress.notify_all();
}
