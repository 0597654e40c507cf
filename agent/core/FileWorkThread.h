#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>

// Where a component does its console's file work (a log owner reads and
// removes its day files, the account log is written and read, the scripts
// folder is listed): a thread of its own, so that the main thread, which
// watches the UPS, never waits for the disk.
//
// A console's request (DeferredReply::available()) is queued, in the order
// the requests came, and answered through its completion on the main thread
// once the work has run. A call without one (another component on a thread
// of its own, a test) runs the work at once on the caller's thread. Either
// way the work runs under one lock, so what it touches needs no other.
class FileWorkThread : public QObject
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

    explicit FileWorkThread(const QString &name);
    // Finishes the work that runs and all queued up to the last posted
    // work (entries are written, not dropped); work queued after that is
    // dropped unanswered.
    ~FileWorkThread() override;
    FileWorkThread(const FileWorkThread &) = delete;
    FileWorkThread &operator=(const FileWorkThread &) = delete;

    // The reply when the work ran at once; an empty text when it was queued
    // (the caller's reply is then not the answer). Work run at once follows
    // the work posted before it.
    std::string answer(Work work, Then then = Then());

    // Queues work that no reply waits for (an entry to append), in order
    // with the rest, whoever calls; done runs on the thread that owns this
    // object once the work has run.
    void post(std::function<void()> work, std::function<void()> done = {});

private:
    std::string runLocked(const Work &work);
    // Returns once the work queued up to the last posted work has run; at
    // once when nothing posted waits. Never on the store's own thread.
    void waitForPosted();

    QThread m_thread;
    QObject *m_worker;
    QMutex m_lock;
    // Posted work not yet run.
    std::atomic<int> m_posted{0};
};
