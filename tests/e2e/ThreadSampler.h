#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Samples one thread of another process from a thread of the test:
// /proc/<pid>/task/<tid>/stat (its state), wchan (where it sleeps) and
// schedstat (time on a CPU and time waiting for one), every periodMs. A
// late event then says what the thread did while it was pending: waiting
// for the disk (D, an io or jbd2 wait channel), for a lock (a futex), for a
// CPU (R with run-queue wait) or for nothing (S in its event loop's poll).
class ThreadSampler
{
public:
    // tid 0 is the process's main thread.
    explicit ThreadSampler(qint64 pid, qint64 tid = 0, int periodMs = 50);
    ~ThreadSampler();
    ThreadSampler(const ThreadSampler &) = delete;
    ThreadSampler &operator=(const ThreadSampler &) = delete;

    void start();
    void stop();
    // The samples taken from fromMs to toMs after start() (toMs < 0: all
    // since fromMs): how many in each state, the wait channels seen, the
    // longest stretch in one state, and the time on a CPU and waiting for
    // one meanwhile.
    QString summary(qint64 fromMs = 0, qint64 toMs = -1) const;

    struct Sample
    {
        qint64 atMs = 0;
        char state = '?';
        QString wchan;
        qint64 runNs = -1;
        qint64 waitNs = -1;
        // The file of the descriptor the thread's system call works on
        // (a read, write or flush), "" when it is in none.
        QString file;
    };
    // One sample of the thread whose /proc folder is task ("/proc/1/task/1/").
    static bool take(const QString &task, Sample *sample);
    // The summary of samples of the thread named by label, in their order.
    static QString summarize(const QString &label, const std::vector<Sample> &samples);

private:
    void run();

    const QString m_task;
    const int m_periodMs;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Sample> m_samples;
};
