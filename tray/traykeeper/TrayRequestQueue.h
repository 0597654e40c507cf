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
class TrayRequestQueue
{
public:
    explicit TrayRequestQueue(const QString &name);
    ~TrayRequestQueue();
    TrayRequestQueue(const TrayRequestQueue &) = delete;
    TrayRequestQueue &operator=(const TrayRequestQueue &) = delete;

    // False once the queue has been stopped.
    bool post(std::function<void()> work);
    // Drops what has not started and ends the thread. Work still running
    // after waitMs (an agent that accepted but never answers) is cut off.
    void stop(int waitMs);

private:
    // On the queue's thread: runs what is queued, unless it already runs.
    void drain();

    QThread thread;
    QObject *context = nullptr;
    std::mutex lock;
    std::deque<std::function<void()>> pending;
    bool draining = false;
    std::atomic<bool> accepting{true};
    std::atomic<bool> busy{false};
};
