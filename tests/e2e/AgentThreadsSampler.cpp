/*
 * A background thread walks the process's task folder in /proc once a period and appends one
 * sample a thread to m_threads, keyed by thread id; picture() later reduces a time window of them
 * to one line a thread. m_mutex guards the map between the two, so a picture can be taken while
 * sampling goes on. A new start() ends the earlier run and drops its samples, whereas stop() keeps
 * them for picture().
 */
#include "AgentThreadsSampler.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <chrono>

AgentThreadsSampler::AgentThreadsSampler(qint64 pid, int periodMs)
    : m_pid(pid), m_periodMs(periodMs)
{
}

AgentThreadsSampler::~AgentThreadsSampler()
{
    // Destroying a std::thread that is still joinable would end the test process with
    // std::terminate.
    stop();
}

void AgentThreadsSampler::start()
{
    stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.clear();
    }
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void AgentThreadsSampler::stop()
{
    // The loop looks at the flag only after its sleep, so the join can take about a period.
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void AgentThreadsSampler::run()
{
    const QString tasks = QStringLiteral("/proc/%1/task/").arg(m_pid);
    const auto begin = std::chrono::steady_clock::now();
    auto next = begin;
    while (m_running) {
        const auto now = std::chrono::steady_clock::now();
        const qint64 atMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count();
        for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString task = tasks + tid + QLatin1Char('/');
            ThreadSampler::Sample sample;
            sample.atMs = atMs;
            // A thread can end between the listing and this read; its earlier samples stay in the
            // map.
            if (!ThreadSampler::take(task, &sample))
                continue;
            QFile comm(task + QStringLiteral("comm"));
            const QString name = comm.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(comm.readAll()).trimmed()
                                     : QString();
            std::lock_guard<std::mutex> lock(m_mutex);
            Thread &thread = m_threads[tid.toLongLong()];
            // The newest name wins, as a thread may name itself only after it has started.
            thread.name = name;
            thread.samples.push_back(sample);
        }
        // With a period of 100 ms, a round that begins at 250 with next still at 100 gets 200,
        // which is past, so next becomes 250 and the missed rounds are dropped.
        next += std::chrono::milliseconds(m_periodMs);
        if (next < now)
            next = now; // a late sampler does not catch up in a burst
        std::this_thread::sleep_until(next);
    }
}

QString AgentThreadsSampler::picture(qint64 fromMs, qint64 toMs) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList first;
    QStringList lines;
    for (auto it = m_threads.cbegin(); it != m_threads.cend(); ++it) {
        std::vector<ThreadSampler::Sample> samples;
        for (const ThreadSampler::Sample &sample : it->samples) {
            if (sample.atMs >= fromMs && (toMs < 0 || sample.atMs <= toMs))
                samples.push_back(sample);
        }
        if (samples.empty())
            continue;
        const QString line = ThreadSampler::summarize(
            QStringLiteral("%1 (%2)").arg(it->name).arg(it.key()), samples);
        // The map runs in ascending id, so the prepend is what puts this line before the main
        // thread's, whose id equals the process id.
        if (it->name == QLatin1String("LogDBWriter"))
            first.prepend(line);
        else if (it.key() == m_pid)
            first << line;
        else
            lines << line;
    }
    return QStringLiteral("the agent's threads from %1 ms:\n").arg(fromMs) +
           (first + lines).join('\n');
}
