#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A thread of its own for the log output's collection: the tasks posted run
// there one at a time, in the order posted, so the thread that posts (the
// agent's main thread) never waits for the day files or the owners' searches.
class LogCollectionThread
{
public:
    using Task = std::function<void()>;
    // How often a wait that can be cancelled looks at its cancellation.
    static constexpr int CANCEL_POLL_MS = 100;

    LogCollectionThread();
    // stop().
    ~LogCollectionThread();
    LogCollectionThread(const LogCollectionThread &) = delete;
    LogCollectionThread &operator=(const LogCollectionThread &) = delete;

    // Queues the task; it runs after every task posted before it. After
    // stop() nothing runs.
    void post(Task task);
    // Blocks until every task posted before the call has run (or was dropped
    // by stop()). Never to be called on the collection thread.
    void waitForIdle();
    // post() and blocks until the task has run: true then; false when it was
    // dropped, or when cancelled() answered true first (the task still runs
    // later).
    bool run(Task task, const std::function<bool()> &cancelled = {});
    // Lets the running task finish, drops those not started and joins the
    // thread. A long task sees stopping() and should end soon.
    void stop();
    // True once stop() was called; for long tasks to end early.
    bool stopping() const { return m_stopping.load(); }

private:
    void loop();
    // Waits until the ticket's task has run or was dropped; false when
    // cancelled() answered true first.
    bool waitFor(unsigned long long ticket, const std::function<bool()> &cancelled);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Task> m_tasks;
    // Tasks posted and tasks run or dropped so far; a task's ticket is the
    // number posted with it.
    unsigned long long m_posted = 0;
    unsigned long long m_finished = 0;
    // Set under m_mutex, read without it by long tasks.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
