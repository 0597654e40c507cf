#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>

#include <functional>
#include <string>

// Where a log owner reads and removes its day files: a thread of its own, so
// that the main thread, which watches the UPS, never waits for the disk.
//
// A console's request (DeferredReply::available()) is queued, in the order
// the requests came, and answered through its completion on the main thread
// once the work has run. A call without one (another component on a thread
// of its own, a test) runs the work at once on the caller's thread. Either
// way the work runs under one lock, so what it touches needs no other.
class LogStoreThread : public QObject
{
public:
    using Work = std::function<std::string()>;
    // Runs with the reply once it is known: for queued work on the main
    // thread, after the console has been answered.
    using Then = std::function<void(const std::string &reply)>;

    // How long work on the store's thread waits for a store that its
    // writer holds (a backlog on a slow disk) before the read fails. The
    // main thread never waits for it.
    static constexpr int READ_WAIT_MS = 15000;

    explicit LogStoreThread(const QString &name);
    // Finishes the work that runs; queued work is dropped unanswered.
    ~LogStoreThread() override;
    LogStoreThread(const LogStoreThread &) = delete;
    LogStoreThread &operator=(const LogStoreThread &) = delete;

    // The reply when the work ran at once; an empty text when it was queued
    // (the caller's reply is then not the answer).
    std::string answer(Work work, Then then = Then());

private:
    std::string runLocked(const Work &work);

    QThread m_thread;
    QObject *m_worker;
    QMutex m_lock;
};
