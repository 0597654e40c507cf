#pragma once

#include "LogonCompState.h"

// A console is logged on: its transfers are forwarded, and the account,
// keep-alive and UPS count commands are answered.
class StateLogon : public LogonCompState
{
public:
    static constexpr int TABLE_ROWS = 130;

    explicit StateLogon(ILogonStateMachine *machine);

    LOGON_COMPONENT_ERROR logon(std::string userId, std::string savedUserId, bool passwordMatches,
                                std::string &reply) override;
    LOGON_COMPONENT_ERROR logout() override;
    LOGON_COMPONENT_ERROR shutdown() override;

protected:
    DISPATCH_TABLE *buildDispatchTable() override;
};
