#pragma once

#include "HtmlTableReader.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// Tables handed from the thread that reads them to the one that paints
// them; a full queue holds the reader back.
class TableQueue
{
public:
    explicit TableQueue(size_t capacity) : m_capacity(capacity) {}

    void push(HtmlTable &&table)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_tables.size() < m_capacity; });
        m_tables.push_back(std::move(table));
        m_changed.notify_all();
    }
    // No table follows.
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }
    // The next table; false once the queue is closed and empty.
    bool pop(HtmlTable *table)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_tables.empty() || m_closed; });
        if (m_tables.empty())
            return false;
        *table = std::move(m_tables.front());
        m_tables.pop_front();
        m_changed.notify_all();
        return true;
    }

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<HtmlTable> m_tables;
    bool m_closed = false;
};
