#pragma once

#include <string>

struct dispatch_table_elem;
using DISPATCH_TABLE = dispatch_table_elem;

enum LOGON_COMPONENT_EVENT
{
    LOGON_EVENT_LOGON = 0,
    LOGON_EVENT_LOGOUT = 1,
    LOGON_EVENT_SHUTDOWN = 4,
};

// Results of the state operations.
enum LOGON_COMPONENT_ERROR
{
    LOGON_SUCCESS = 0,
    LOGON_NOT_PERMITTED = -1,
    LOGON_USER_ID_MISMATCH = -2,
    LOGON_PASSWORD_MISMATCH = -3,
    LOGON_CHANGE_FAILED = -4,
};

// One state of the agent's logon: which bus texts it takes (its dispatch
// table) and what a logon, logout or shutdown does in it.
class ILogonCompState
{
public:
    virtual ~ILogonCompState() = default;
    virtual void addTransition(LOGON_COMPONENT_EVENT event, ILogonCompState *target) = 0;
    // The new current state, or null when this state has no transition for
    // the event (the current state then stays).
    virtual ILogonCompState *changeState(LOGON_COMPONENT_EVENT event) = 0;
    virtual DISPATCH_TABLE *getDispatchTable() = 0;
    // passwordMatches: whether the digest the console sent matched the
    // account's stored password, checked before (off the main thread).
    virtual LOGON_COMPONENT_ERROR logon(std::string userId, std::string savedUserId,
                                        bool passwordMatches, std::string &reply) = 0;
    virtual LOGON_COMPONENT_ERROR logout() = 0;
    virtual LOGON_COMPONENT_ERROR shutdown() = 0;
    virtual std::string getStateName() = 0;
    virtual void setStateName(const std::string &name) = 0;
};
