#include "SystemShutdown.h"

#include "RootedPath.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

pid_t SystemShutdown::start()
{
    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.
    const std::string program = rootedPath(std::string("/sbin/shutdown"));
    char halt[] = "-h";
    char now[] = "now";
    std::string argv0 = program;
    char *const argv[] = {argv0.data(), halt, now, nullptr};
    const long openMax = ::sysconf(_SC_OPEN_MAX);

    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // A group of its own, so that a command judged failed can be ended
        // with whatever it started.
        ::setpgid(0, 0);
        // The agent's serial line, sockets and files are none of the
        // command's business.
        if (::close_range(3, ~0U, 0) != 0) {
            for (long fd = 3; fd < openMax; ++fd)
                ::close(int(fd));
        }
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    // Also here: whoever signals the group may do so before the child ran.
    ::setpgid(child, child);
    return child;
}

int SystemShutdown::exitStatus(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

int SystemShutdown::shutdown()
{
    const pid_t child = start();
    if (child < 0)
        return -1;
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child)
        return -1;
    return exitStatus(status);
}
