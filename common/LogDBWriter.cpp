#include "LogDBWriter.h"

#include "LogDB.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<LogDBWriter *> g_installed{nullptr};
} // namespace

LogDBWriter::LogDBWriter() : m_thread([this] { run(); }) {}

LogDBWriter::~LogDBWriter()
{
    LogDBWriter *self = this;
    g_installed.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

LogDBWriter *LogDBWriter::installed()
{
    return g_installed.load();
}

void LogDBWriter::install()
{
    g_installed.store(this);
}

void LogDBWriter::wake(LogDB *store)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_pending.begin(), m_pending.end(), store) == m_pending.end())
            m_pending.push_back(store);
    }
    m_wake.notify_one();
}

void LogDBWriter::forget(LogDB *store)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), store), m_pending.end());
    m_progress.wait(lock, [&] { return m_current != store; });
}

void LogDBWriter::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_progress.wait(lock, [&] { return m_pending.empty() && m_current == nullptr; });
}

void LogDBWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty())
            break; // stopping, and everything written
        m_current = m_pending.front();
        m_pending.pop_front();
        lock.unlock();
        // A store a reader holds is written when the reader lets it go.
        m_current->WriteQueued();
        lock.lock();
        m_current = nullptr;
        m_progress.notify_all();
    }
    m_progress.notify_all();
}
