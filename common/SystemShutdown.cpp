#include "SystemShutdown.h"

#include "RootedPath.h"

#include <cerrno>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int SystemShutdown::shutdown()
{
    // Everything the child needs is prepared before the fork: between fork
    // and exec only async-signal-safe calls are allowed.
    const std::string program = rootedPath(std::string("/sbin/shutdown"));
    char halt[] = "-h";
    char now[] = "now";
    std::string argv0 = program;
    char *const argv[] = {argv0.data(), halt, now, nullptr};

    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }

    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
