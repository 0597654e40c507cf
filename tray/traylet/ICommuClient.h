#pragma once

#include "TrayPipeMessage.h"

// Asks the agent to pause or resume its shutdown countdown; true when the
// agent accepted. The call blocks until the answer or a time-out.
class ICommuClient
{
public:
    virtual ~ICommuClient() = default;
    virtual bool setShutdownCountStatus(shutdownWait wait) = 0;
};
