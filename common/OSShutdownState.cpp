#include "OSShutdownState.h"

#include "SystemShutdown.h"

bool OSShutdownState::execShutdown(bool)
{
    SystemShutdown shutdown;
    return shutdown.shutdown() == 0;
}
