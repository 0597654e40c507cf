#include "ChildProcess.h"

#include "HelperRunFile.h"
#include "JobRunner.h"

#include <csignal>
#include <sys/prctl.h>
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

ChildProcess::ChildProcess(Kind kind, QObject *parent)
    : QProcess(parent), m_kind(kind), m_agentPid(::getpid())
{
    if (kind == Helper)
        setStandardInputFile(QProcess::nullDevice());
    connect(this, &QProcess::started, this, [this] {
        m_recordedPid = processId();
        HelperRunFile::instance().add(m_recordedPid);
    });
    connect(this, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this] { forget(); });
}

ChildProcess::~ChildProcess()
{
    if (state() != QProcess::NotRunning)
        stop();
    forget();
}

void ChildProcess::forget()
{
    if (m_recordedPid == 0)
        return;
    HelperRunFile::instance().remove(m_recordedPid);
    m_recordedPid = 0;
}

void ChildProcess::setupChildProcess()
{
    // Runs in the child between fork and exec: a new session has no
    // controlling terminal, so /dev/tty cannot be opened for a prompt. A
    // helper never competes with the agent for the processor.
    ::setsid();
    // Out of the agent's process group, nothing but the kernel would end the
    // child with the agent: it is killed when the thread that started it
    // ends (this object, living on that thread, ends it before), or the
    // agent dies, whatever kills it. An agent that died before this line
    // was reached is noticed here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(m_agentPid))
        ::_exit(127);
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
