#include "WatchedShutdown.h"

#include "SystemShutdown.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// How often a child without a descriptor is looked at.
constexpr int EXIT_POLL_MS = 100;

int openPidFd(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}
} // namespace

WatchedShutdown::WatchedShutdown(QObject *parent) : QObject(parent)
{
    m_bound.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the command gets its whole time.
    m_bound.setTimerType(Qt::PreciseTimer);
    connect(&m_bound, &QTimer::timeout, this, &WatchedShutdown::boundPassed);
    m_exitPoll.setInterval(EXIT_POLL_MS);
    connect(&m_exitPoll, &QTimer::timeout, this, &WatchedShutdown::reap);
}

WatchedShutdown::~WatchedShutdown()
{
    // The notifier goes before its descriptor.
    delete m_exitNotifier;
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

bool WatchedShutdown::start(int boundMs)
{
    if (running())
        return false;
    const pid_t child = SystemShutdown::start();
    if (child < 0)
        return false;
    m_child = child;
    m_reported = false;
    m_pidFd = openPidFd(child);
    if (m_pidFd >= 0) {
        // Readable once the child has ended.
        m_exitNotifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, &WatchedShutdown::reap);
    } else {
        m_exitPoll.start();
    }
    m_bound.start(qMax(0, boundMs));
    return true;
}

void WatchedShutdown::reap()
{
    int status = 0;
    const pid_t waited = ::waitpid(m_child, &status, WNOHANG);
    if (waited == 0 || (waited < 0 && errno == EINTR))
        return;
    // Gone without a status to read (someone else reaped it): no success.
    const int result = waited == m_child ? SystemShutdown::exitStatus(status) : -1;
    m_child = -1;
    m_exitPoll.stop();
    m_bound.stop();
    if (m_exitNotifier) {
        m_exitNotifier->setEnabled(false);
        m_exitNotifier->deleteLater();
        m_exitNotifier = nullptr;
    }
    if (m_pidFd >= 0) {
        ::close(m_pidFd);
        m_pidFd = -1;
    }
    report(result);
}

void WatchedShutdown::boundPassed()
{
    if (!running())
        return;
    // The group goes, what the command started with it; reap() collects the
    // child when the kernel has ended it.
    ::kill(-m_child, SIGKILL);
    report(NOT_ENDED_IN_TIME);
}

void WatchedShutdown::report(int status)
{
    if (m_reported)
        return;
    m_reported = true;
    emit ended(status);
}
