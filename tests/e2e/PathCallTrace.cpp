/*
 * Runs strace on one thread of another process and turns its log into a list of calls. start()
 * returns true once the kernel reports a tracer on the thread; stop() ends strace before it reads
 * the log back. Both share m_log, so start() has to come first.
 */
#include "PathCallTrace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool traced(qint64 pid, qint64 tid)
{
    for (const QByteArray &line :
         readAll(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid)).split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

} // namespace

PathCallTrace::~PathCallTrace()
{
    if (m_strace.state() != QProcess::NotRunning) {
        m_strace.kill();
        m_strace.waitForFinished(5000);
    }
}

bool PathCallTrace::allowed()
{
    // A kernel without Yama has no such file; the empty text converts to 0 and counts as allowed.
    return readAll(QStringLiteral("/proc/sys/kernel/yama/ptrace_scope")).trimmed().toInt() == 0;
}

bool PathCallTrace::start(qint64 pid, qint64 tid, const QString &log)
{
    m_log = log;
    // Without -f only the thread named is followed; -ttt stamps each call.
    m_strace.start(QStringLiteral("strace"),
                   {"-qq", "-ttt", "-e", "trace=%file", "-e", "signal=none", "-o", log, "-p",
                    QString::number(tid)});
    if (!m_strace.waitForStarted(10000))
        return false;
    QElapsedTimer waited;
    waited.start();
    // A started strace is not yet attached; calls made before that would be missing from the log.
    while (!traced(pid, tid)) {
        if (m_strace.state() == QProcess::NotRunning || waited.elapsed() > 20000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QStringList PathCallTrace::stop(qint64 untilMs)
{
    m_strace.terminate();
    m_strace.waitForFinished(10000);
    QStringList calls;
    for (const QByteArray &line : readAll(m_log).split('\n')) {
        const int blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        // Stamps are seconds with a fraction: 12.3459 becomes 12345 and still counts for an
        // untilMs of 12345.
        if (qint64(line.left(blank).toDouble() * 1000) > untilMs)
            break;
        calls << QString::fromUtf8(line.mid(blank + 1));
    }
    return calls;
}
