/*
 * Samples one thread of a process from /proc at a steady period and condenses the samples into a
 * line of text. start() launches run() on a thread of its own, which fills a Sample through take()
 * and appends it to m_samples. summary() copies the wanted window and passes it to summarize().
 * m_mutex guards m_samples, so a summary can be made while sampling goes on; after stop() the
 * samples stay until the next start().
 */
#include "ThreadSampler.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <chrono>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ms(qint64 ns)
{
    return ns < 0 ? QStringLiteral("?") : QString::number(ns / 1000000) + QStringLiteral(" ms");
}

} // namespace

// A tid of 0 or less selects the main thread, whose id on Linux equals the pid. take() appends
// file names directly, hence the closing slash.
ThreadSampler::ThreadSampler(qint64 pid, qint64 tid, int periodMs)
    : m_task(QStringLiteral("/proc/%1/task/%2/").arg(pid).arg(tid > 0 ? tid : pid)),
      m_periodMs(periodMs)
{
}

ThreadSampler::~ThreadSampler()
{
    stop();
}

void ThreadSampler::start()
{
    // An earlier run must be joined first: assigning to a std::thread that is still joinable ends
    // the program.
    stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_samples.clear();
    }
    // Set before the thread exists, or run() could find it false and leave at once.
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void ThreadSampler::stop()
{
    // run() sees the flag after its sleep, so the join can take about a period.
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

bool ThreadSampler::take(const QString &task, Sample *sample)
{
    // The state follows the command name, which may hold blanks and ")".
    const QByteArray stat = readAll(task + QStringLiteral("stat"));
    // In "12 (a) b) S 1" the last ")" is followed by a blank and the state, hence the offset of 2.
    // A thread that has ended yields no text, and the sample is dropped.
    const int nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0 || nameEnd + 2 >= stat.size())
        return false;
    sample->state = stat.at(nameEnd + 2);
    sample->wchan = QString::fromLatin1(readAll(task + QStringLiteral("wchan"))).trimmed();
    // Not sleeping in the kernel reads as "0".
    if (sample->wchan == QLatin1String("0"))
        sample->wchan.clear();
    // "<number> <first argument> ...": for the calls on a descriptor, its file.
    static const QList<int> kOnDescriptor{0, 1, 3, 17, 18, 19, 20, 74, 75, 295, 296};
    const QList<QByteArray> call = readAll(task + QStringLiteral("syscall")).split(' ');
    sample->file.clear();
    // A thread on a CPU reads as the single word "running", which toInt() would turn into 0, a
    // listed number; the size check keeps it out.
    if (call.size() >= 2 && kOnDescriptor.contains(call.at(0).toInt())) {
        bool ok = false;
        // The arguments are in hexadecimal: "0x1f" is descriptor 31, looked up as
        // /proc/<pid>/fd/31.
        const qint64 fd = call.at(1).toLongLong(&ok, 16);
        const QString process = task.section(QStringLiteral("/task/"), 0, 0);
        if (ok)
            sample->file =
                QFile::symLinkTarget(process + QStringLiteral("/fd/") + QString::number(fd));
    }
    // The first two fields are the time spent on a CPU and the time spent waiting for one, both in
    // nanoseconds and running totals.
    const QList<QByteArray> sched = readAll(task + QStringLiteral("schedstat")).split(' ');
    if (sched.size() >= 2) {
        sample->runNs = sched.at(0).toLongLong();
        sample->waitNs = sched.at(1).toLongLong();
    }
    return true;
}

void ThreadSampler::run()
{
    const auto begin = std::chrono::steady_clock::now();
    auto next = begin;
    while (m_running) {
        Sample sample;
        const auto now = std::chrono::steady_clock::now();
        sample.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count();
        if (take(m_task, &sample)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_samples.push_back(sample);
        }
        // Counted from the last due time, not from now, so the time take() needs does not stretch
        // the period.
        next += std::chrono::milliseconds(m_periodMs);
        if (next < now)
            next = now; // a late sampler does not catch up in a burst
        std::this_thread::sleep_until(next);
    }
}

QString ThreadSampler::summary(qint64 fromMs, qint64 toMs) const
{
    std::vector<Sample> samples;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both ends are inclusive, in ms since run() began; a negative toMs leaves the end open.
        // Copying keeps the lock short for the sampler.
        for (const Sample &sample : m_samples) {
            if (sample.atMs >= fromMs && (toMs < 0 || sample.atMs <= toMs))
                samples.push_back(sample);
        }
    }
    if (samples.empty())
        return QStringLiteral("no samples of %1 from %2 ms").arg(m_task).arg(fromMs);
    return summarize(m_task, samples);
}

QString ThreadSampler::summarize(const QString &label, const std::vector<Sample> &samples)
{
    if (samples.empty())
        return QStringLiteral("no samples of %1").arg(label);

    QMap<QChar, int> states;
    QMap<QString, int> channels;
    char longestState = samples.front().state;
    qint64 longestFrom = samples.front().atMs;
    qint64 longestMs = 0;
    qint64 stretchFrom = samples.front().atMs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample &sample = samples[i];
        ++states[QChar(sample.state)];
        if (!sample.wchan.isEmpty())
            ++channels[sample.wchan];
        // A stretch runs from its first to its last sample in one state. With R at 0, S at 10, 20
        // and 30, and R at 40 ms, the longest is S for 20 ms from 10 ms. A lone sample counts as 0
        // ms, and of equal stretches the earlier stays.
        if (i > 0 && sample.state != samples[i - 1].state)
            stretchFrom = sample.atMs;
        if (sample.atMs - stretchFrom > longestMs) {
            longestMs = sample.atMs - stretchFrom;
            longestState = sample.state;
            longestFrom = stretchFrom;
        }
    }
    QStringList stateText;
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        stateText << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    // The channels seen most first.
    QList<QPair<int, QString>> ranked;
    for (auto it = channels.cbegin(); it != channels.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList channelText;
    for (int i = 0; i < ranked.size() && i < 8; ++i)
        channelText << QStringLiteral("%1 %2").arg(ranked.at(i).second).arg(ranked.at(i).first);
    const Sample &first = samples.front();
    const Sample &last = samples.back();
    // The totals grow from sample to sample, so last minus first is the window's share; a negative
    // value means none was read and shows as "?".
    const bool timed = first.runNs >= 0 && last.runNs >= 0;
    // What it was writing or reading at the end, and since when.
    QString onFile;
    if (!last.file.isEmpty()) {
        qint64 since = last.atMs;
        // Walks back while the file stays the same: with the last file seen at 30 and 40 ms but
        // not at 20, since is 30.
        for (auto it = samples.rbegin(); it != samples.rend() && it->file == last.file; ++it)
            since = it->atMs;
        onFile = QStringLiteral("; at the end on %1 since %2 ms").arg(last.file).arg(since);
    }
    // Each arg() fills the lowest marker left, so the values must keep the order of the numbers.
    return QStringLiteral("%1: %2 samples from %3 to %4 ms; states %5; wait channels %6; "
                          "longest %7 for %8 ms from %9 ms; on a CPU %10, waiting for one %11%12")
        .arg(label)
        .arg(samples.size())
        .arg(first.atMs)
        .arg(last.atMs)
        .arg(stateText.join(QStringLiteral(", ")))
        .arg(channelText.isEmpty() ? QStringLiteral("none")
                                   : channelText.join(QStringLiteral(", ")))
        .arg(QChar(longestState))
        .arg(longestMs)
        .arg(longestFrom)
        .arg(timed ? ms(last.runNs - first.runNs) : QStringLiteral("?"))
        .arg(timed ? ms(last.waitNs - first.waitNs) : QStringLiteral("?"))
        .arg(onFile);
}
