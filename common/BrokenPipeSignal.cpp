/*
 * Sets the process-wide action for SIGPIPE to ignore and reports whether sigaction accepted it.
 */
#include "BrokenPipeSignal.h"

#include <csignal>

bool ignoreBrokenPipeSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGPIPE, &action, nullptr) == 0;
}
