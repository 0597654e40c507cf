#pragma once

#include <QMutex>
#include <QMutexLocker>

// Fixed-capacity ring buffer of owned copies, safe to fill and drain from
// several threads at once. A full queue refuses new items instead of growing,
// so a writer that outpaces its consumer costs bounded memory.
template <typename T> class Que
{
public:
    explicit Que(int capacity) : m_capacity(capacity > 0 ? capacity : 0)
    {
        m_items = new T *[m_capacity > 0 ? m_capacity : 1]();
    }

    ~Que()
    {
        T discarded;
        while (Deque(discarded)) {
        }
        delete[] m_items;
    }

    Que(const Que &) = delete;
    Que &operator=(const Que &) = delete;

    bool Enque(const T &item)
    {
        QMutexLocker locker(&m_mutex);
        if (m_count >= m_capacity)
            return false;
        m_items[m_write] = new T(item);
        m_write = (m_write + 1) % m_capacity;
        ++m_count;
        return true;
    }

    bool Deque(T &out)
    {
        QMutexLocker locker(&m_mutex);
        if (m_count == 0)
            return false;
        T *item = m_items[m_read];
        m_items[m_read] = nullptr;
        out = *item;
        delete item;
        m_read = (m_read + 1) % m_capacity;
        --m_count;
        return true;
    }

    int capacity() const { return m_capacity; }

    int count()
    {
        QMutexLocker locker(&m_mutex);
        return m_count;
    }

private:
    int m_capacity;
    int m_write = 0;
    int m_read = 0;
    int m_count = 0;
    QMutex m_mutex;
    T **m_items;
};
