#pragma once

// Shuts the operating system down by running the system's shutdown command
// ("/sbin/shutdown" under the data root) with "-h" "now" in a child process,
// and waits for it in the calling thread.
class SystemShutdown
{
public:
    // The exit status of the shutdown command (0 when it succeeded, 127 when
    // it could not be executed), or -1 when no child could be created or it
    // ended by a signal.
    int shutdown();
};
