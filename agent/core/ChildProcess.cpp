#include "ChildProcess.h"

#include "JobRunner.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
// How often a wait looks whether its job was cancelled.
constexpr int CANCEL_POLL_MS = 100;

int sliceOf(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return CANCEL_POLL_MS;
    return int(qBound<qint64>(0, deadline.remainingTime(), CANCEL_POLL_MS));
}
} // namespace

ChildProcess::ChildProcess(Kind kind, QObject *parent) : QProcess(parent), m_kind(kind)
{
    if (kind == Helper)
        setStandardInputFile(QProcess::nullDevice());
}

ChildProcess::~ChildProcess()
{
    if (state() != QProcess::NotRunning)
        stop();
}

void ChildProcess::setupChildProcess()
{
    // Runs in the child between fork and exec: a new session has no
    // controlling terminal, so /dev/tty cannot be opened for a prompt. A
    // helper never competes with the agent for the processor.
    ::setsid();
    if (m_kind == Helper)
        (void)::nice(JobRunner::JOB_NICENESS);
}

bool ChildProcess::waitStarted(const QDeadlineTimer &deadline)
{
    while (state() == QProcess::Starting && !JobRunner::cancelled() && !deadline.hasExpired())
        waitForStarted(qMax(1, sliceOf(deadline)));
    if (state() == QProcess::Starting) {
        stop();
        return false;
    }
    return error() != QProcess::FailedToStart;
}

bool ChildProcess::waitFinished(const QDeadlineTimer &deadline)
{
    while (state() != QProcess::NotRunning) {
        if (JobRunner::cancelled() || deadline.hasExpired()) {
            stop();
            return false;
        }
        waitForFinished(qMax(1, sliceOf(deadline)));
    }
    return true;
}

bool ChildProcess::waitReadable(const QDeadlineTimer &deadline)
{
    if (bytesAvailable() > 0)
        return true;
    if (JobRunner::cancelled() || deadline.hasExpired())
        return false;
    return waitForReadyRead(qMax(1, sliceOf(deadline)));
}

bool ChildProcess::succeeded() const
{
    return state() == QProcess::NotRunning && exitStatus() == QProcess::NormalExit &&
           exitCode() == 0 && error() != QProcess::FailedToStart;
}

void ChildProcess::stop()
{
    kill();
    waitForFinished(-1);
}
