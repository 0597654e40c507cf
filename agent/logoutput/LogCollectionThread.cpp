/*
 * Runs queued tasks on one worker thread and lets callers wait for them by ticket number. post()
 * and run() append to m_tasks and count m_posted, loop() takes tasks off the front and raises
 * m_finished, and waitFor() sleeps on m_done until the finished count reaches its ticket. The
 * queue and both counters change under m_mutex, which loop() releases while a task runs.
 */
#include "LogCollectionThread.h"

#include "CurrentThreadName.h"

#include <chrono>

// m_thread is declared last in the class, so the mutex, queue and counters exist before loop() can
// touch them.
LogCollectionThread::LogCollectionThread()
    : m_thread([this] {
          setCurrentThreadName("LogCollection");
          loop();
      })
{
}

LogCollectionThread::~LogCollectionThread()
{
    stop();
}

void LogCollectionThread::post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping.load())
            return;
        m_tasks.push_back(std::move(task));
        ++m_posted;
    }
    m_wake.notify_one();
}

void LogCollectionThread::waitForIdle()
{
    unsigned long long ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ticket = m_posted;
    }
    waitFor(ticket, {});
}

bool LogCollectionThread::run(Task task, const std::function<bool()> &cancelled)
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    unsigned long long ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping.load())
            return false;
        m_tasks.push_back([task = std::move(task), ran] {
            task();
            ran->store(true);
        });
        ticket = ++m_posted;
    }
    m_wake.notify_one();
    // m_finished counts dropped tasks too, so reaching the ticket is not enough: ran tells whether
    // the task was carried out.
    return waitFor(ticket, cancelled) && ran->load();
}

bool LogCollectionThread::waitFor(unsigned long long ticket, const std::function<bool()> &cancelled)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto reached = [this, ticket] { return m_finished >= ticket; };
    if (!cancelled) {
        m_done.wait(lock, reached);
        return true;
    }
    while (!m_done.wait_for(lock, std::chrono::milliseconds(CANCEL_POLL_MS), reached)) {
        // Called with m_mutex held, so cancelled() must not call post(), run() or another method
        // that locks it; stopping() is fine.
        if (cancelled())
            return false;
    }
    return true;
}

void LogCollectionThread::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so loop() cannot miss the wake between testing its condition and
        // going to sleep.
        m_stopping.store(true);
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void LogCollectionThread::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping.load() || !m_tasks.empty(); });
        if (m_stopping.load()) {
            // Those not started are dropped; their waiters are released.
            m_finished += m_tasks.size();
            m_tasks.clear();
            m_done.notify_all();
            return;
        }
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        // Whatever the task held goes before its waiter is released.
        task = Task();
        lock.lock();
        ++m_finished;
        m_done.notify_all();
    }
}
