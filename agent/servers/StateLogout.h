#pragma once

#include "LogonCompState.h"

// Nobody is logged on: only the login and two notifications are taken.
class StateLogout : public LogonCompState
{
public:
    explicit StateLogout(ILogonStateMachine *machine);

    // Compares the requested user id and password digest with the account's
    // and, when both match, builds the success reply and changes to logged on.
    LOGON_COMPONENT_ERROR logon(std::string userId, std::string password, std::string savedUserId,
                                std::string savedPassword, std::string &reply) override;
    LOGON_COMPONENT_ERROR logout() override;
    LOGON_COMPONENT_ERROR shutdown() override;

protected:
    DISPATCH_TABLE *buildDispatchTable() override;
};
