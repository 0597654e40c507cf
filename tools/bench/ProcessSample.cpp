/*
 * Takes a snapshot of a process from the text files under /proc, first for the process as a whole
 * and then thread by thread. The counters are totals since each thread began, so a rate needs two
 * samples: threadsSince() gives the differences, and monotonicNs() of both gives the time between
 * them. The files are read one after another, so a sample of a busy process is not of one exact
 * instant.
 */
#include "ProcessSample.h"

#include <QDir>
#include <QFile>

#include <time.h>

namespace {
// A file that cannot be opened reads as empty, which take() treats as a process or thread that has
// gone.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number after "key:" in a /proc status text, or -1.
qint64 statusValue(const QByteArray &status, const QByteArray &key)
{
    for (const QByteArray &line : status.split('\n')) {
        // The colon makes the key match whole. From "VmRSS:   1234 kB" the rest is simplified to
        // "1234 kB", and its first word gives 1234.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}
} // namespace

ProcessSample ProcessSample::take(qint64 pid)
{
    ProcessSample sample;
    const QString base = QString("/proc/%1").arg(pid);
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    sample.takenNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;

    const QByteArray status = readAll(base + "/status");
    if (status.isEmpty())
        return sample;
    sample.rssKiB = statusValue(status, "VmRSS");
    sample.anonKiB = statusValue(status, "RssAnon");
    // Descriptors appear as links, and those of sockets and pipes point to no real path;
    // QDir::System keeps them in the count.
    sample.descriptors = int(QDir(base + "/fd")
                                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                 .size());
    for (const QString &tid : QDir(base + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString task = base + "/task/" + tid;
        const QByteArray taskStatus = readAll(task + "/status");
        const QByteArray schedstat = readAll(task + "/schedstat");
        if (taskStatus.isEmpty() || schedstat.isEmpty())
            continue; // the thread ended meanwhile
        Thread thread;
        thread.name = QString::fromUtf8(readAll(task + "/comm").trimmed());
        thread.runNs = schedstat.split(' ').value(0).toLongLong();
        thread.voluntary = statusValue(taskStatus, "voluntary_ctxt_switches");
        thread.preempted = statusValue(taskStatus, "nonvoluntary_ctxt_switches");
        sample.perThread.insert(tid.toInt(), thread);
    }
    // A process that has exited but is not yet reaped still has a status file, but without VmRSS;
    // rssKiB is then -1 and the sample invalid.
    sample.valid = sample.rssKiB >= 0 && !sample.perThread.isEmpty();
    return sample;
}

QMap<int, ProcessSample::Thread> ProcessSample::threadsSince(const ProcessSample &earlier) const
{
    QMap<int, Thread> deltas;
    // Walks the threads of the later sample, so one that ended in between is missing from the
    // result, and its run time from any sum over it.
    for (auto it = perThread.cbegin(); it != perThread.cend(); ++it) {
        const Thread start = earlier.perThread.value(it.key());
        deltas.insert(it.key(), Thread{it->name, it->runNs - start.runNs,
                                       it->voluntary - start.voluntary,
                                       it->preempted - start.preempted});
    }
    return deltas;
}
