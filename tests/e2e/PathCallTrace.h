#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The path calls of one thread of another process as the kernel sees them
// (strace attached to that thread alone): the C library's own look-ups,
// such as its check of the time-zone file, never pass through a preloaded
// shim.
class PathCallTrace
{
public:
    ~PathCallTrace();

    // Whether the kernel lets this test trace another process of its user
    // (kernel.yama.ptrace_scope 0).
    static bool allowed();
    // True once strace is attached to the thread; its calls go to log.
    bool start(qint64 pid, qint64 tid, const QString &log);
    // Detaches; each call made up to untilMs (ms since the epoch) as
    // "<call>(<arguments>) = <result>".
    QStringList stop(qint64 untilMs);

private:
    QProcess m_strace;
    QString m_log;
};
