#pragma once

#include <sys/types.h>

// Shuts the operating system down by running the system's shutdown command
// ("/sbin/shutdown" under the data root) with "-h" "now" in a child process.
class SystemShutdown
{
public:
    // Starts the command in a child of its own process group, with no
    // descriptor of this process but the standard three; the child exits
    // 127 when the command cannot be executed. The child's id, or -1 when
    // none could be created.
    static pid_t start();
    // Runs the command and waits for it in the calling thread: its exit
    // status (0 when it succeeded, 127 when it could not be executed), or -1
    // when no child could be created or it ended by a signal.
    int shutdown();
    // The result of a waitpid status as shutdown() gives it.
    static int exitStatus(int waitStatus);
};
