#pragma once

#include <QMap>
#include <QString>

// What the kernel reports about one running process at one moment, read from
// /proc/<pid>: per-thread run time and context switches, memory, descriptors.
class ProcessSample
{
public:
    struct Thread
    {
        QString name;         // comm
        qint64 runNs = 0;     // time on a CPU (schedstat, first field)
        qint64 voluntary = 0; // context switches because the thread waited
        qint64 preempted = 0; // non-voluntary context switches
    };

    // An invalid sample when the process is gone or /proc cannot be read.
    static ProcessSample take(qint64 pid);

    bool isValid() const { return valid; }
    qint64 monotonicNs() const { return takenNs; }
    const QMap<int, Thread> &threads() const { return perThread; }
    double rssMiB() const { return rssKiB / 1024.0; }
    double anonRssMiB() const { return anonKiB / 1024.0; }
    int threadCount() const { return perThread.size(); }
    int descriptorCount() const { return descriptors; }
    // What each thread of this sample did since an earlier one: run time and
    // context switches as differences (a thread born since counts from zero).
    QMap<int, Thread> threadsSince(const ProcessSample &earlier) const;

private:
    bool valid = false;
    qint64 takenNs = 0;
    QMap<int, Thread> perThread; // by thread id
    qint64 rssKiB = 0;
    qint64 anonKiB = 0;
    int descriptors = 0;
};
