#pragma once

#include "ThreadSampler.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Samples every thread of another process, as ThreadSampler does one, from
// one thread of the test; threads that start meanwhile are taken in at the
// next sample. A late event then shows what each of the agent's threads did
// while it was pending: waiting for the disk, a lock, a CPU, or for nothing.
class AgentThreadsSampler
{
public:
    explicit AgentThreadsSampler(qint64 pid, int periodMs = 100);
    ~AgentThreadsSampler();
    AgentThreadsSampler(const AgentThreadsSampler &) = delete;
    AgentThreadsSampler &operator=(const AgentThreadsSampler &) = delete;

    void start();
    void stop();
    // One line a thread, by its name and id, over the samples taken from
    // fromMs to toMs after start() (toMs < 0: all since fromMs); the log
    // writer's and the main thread's lines come first, as a failure's
    // message is cut after about 1 KB.
    QString picture(qint64 fromMs = 0, qint64 toMs = -1) const;

private:
    struct Thread
    {
        QString name;
        std::vector<ThreadSampler::Sample> samples;
    };
    void run();

    const qint64 m_pid;
    const int m_periodMs;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QMap<qint64, Thread> m_threads;
};
