#pragma once

#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>

// waitpid() for a forked child, resumed after a signal: Qt's own SIGCHLD
// handler (for the agent's QProcess) interrupts a blocking wait whenever any
// other child ends, which is no reason to give up on this one.
inline pid_t reapChild(pid_t child, int *status)
{
    pid_t reaped;
    do
        reaped = ::waitpid(child, status, 0);
    while (reaped < 0 && errno == EINTR);
    return reaped;
}
