#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

// Runs posted work one item after the other, in the order posted, on a
// thread of its own with a Qt event loop (the local-socket requests to the
// agent need one). Work may be posted from any thread, including the pipe's
// reader thread.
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
    QThread thread;
    QObject *context = nullptr;
    std::atomic<bool> accepting{true};
    std::atomic<int> running{0};
};
