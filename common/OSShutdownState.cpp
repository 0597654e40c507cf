/*
 * Runs SystemShutdown and keeps its exit status, 0 meaning success.
 */
#include "OSShutdownState.h"

#include "SystemShutdown.h"

bool OSShutdownState::execShutdown(bool)
{
    SystemShutdown shutdown;
    m_exitStatus = shutdown.shutdown();
    return m_exitStatus == 0;
}
