#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

// Runs posted work one item after the other, in the order posted, on a
// thread of its own with a Qt event loop (the local-socket requests to the
// agent need one). Work may be posted from any thread, including the pipe's
// reader thread. An item that waits in a local event loop does not let the
// next item start inside it.
//
// The queue is bounded: a tray icon that sends requests faster than the
// agent answers them must not grow the daemon's memory.
class TrayRequestQueue
{
public:
    // At most this many items wait at once; more are dropped.
    static constexpr std::size_t kMaxPending = 16;
    // An item of no kind of its own.
    static constexpr int kNoKind = -1;

    explicit TrayRequestQueue(const QString &name);
    ~TrayRequestQueue();
    TrayRequestQueue(const TrayRequestQueue &) = delete;
    TrayRequestQueue &operator=(const TrayRequestQueue &) = delete;

    // False when the work was dropped: the queue has been stopped, is full,
    // or already holds a waiting item of the same kind (kNoKind: none).
    bool post(std::function<void()> work, int kind = kNoKind);
    // Drops what has not started and ends the thread. Work still running
    // after waitMs is ended by cancelRunning (it must make the running item
    // return), and the thread's event loop is quit, which ends an agent
    // request's wait. The thread is never terminated.
    void stop(int waitMs, const std::function<void()> &cancelRunning = {});

private:
    // On the queue's thread: runs what is queued, unless it already runs.
    void drain();

    QThread thread;
    QObject *context = nullptr;
    std::mutex lock;
    struct Item
    {
        std::function<void()> work;
        int kind;
    };
    std::deque<Item> pending;
    bool draining = false;
    std::atomic<bool> accepting{true};
    std::atomic<bool> busy{false};
};
