#pragma once

#include "LogonCompState.h"

// Nobody is logged on: only the login and two notifications are taken.
class StateLogout : public LogonCompState
{
public:
    explicit StateLogout(ILogonStateMachine *machine);

    // Compares the requested user id with the account's and, when it and
    // the password match, builds the success reply and changes to logged on.
    LOGON_COMPONENT_ERROR logon(std::string userId, std::string savedUserId, bool passwordMatches,
                                std::string &reply) override;
    LOGON_COMPONENT_ERROR logout() override;
    LOGON_COMPONENT_ERROR shutdown() override;

protected:
    DISPATCH_TABLE *buildDispatchTable() override;
};
