#pragma once

#include "LogonCompState.h"

// The shutdown sequence runs: only the UPS count and the shutdown
// notification are taken.
class StateShutdown : public LogonCompState
{
public:
    explicit StateShutdown(ILogonStateMachine *machine);

    LOGON_COMPONENT_ERROR logout() override;
    LOGON_COMPONENT_ERROR shutdown() override;

protected:
    DISPATCH_TABLE *buildDispatchTable() override;
};
