#pragma once

#include "ILogonCompState.h"

#include <map>
#include <mutex>

class ILogonStateMachine;

// The base of the three logon states: transitions by event, the state's
// name and its dispatch table, built once on first use. The operations
// default to "not permitted" and the table to no row.
class LogonCompState : public ILogonCompState
{
public:
    explicit LogonCompState(ILogonStateMachine *machine);

    void addTransition(LOGON_COMPONENT_EVENT event, ILogonCompState *target) override;
    ILogonCompState *changeState(LOGON_COMPONENT_EVENT event) override;
    DISPATCH_TABLE *getDispatchTable() override;
    LOGON_COMPONENT_ERROR logon(std::string userId, std::string savedUserId, bool passwordMatches,
                                std::string &reply) override;
    LOGON_COMPONENT_ERROR logout() override;
    LOGON_COMPONENT_ERROR shutdown() override;
    std::string getStateName() override { return m_name; }
    void setStateName(const std::string &name) override { m_name = name; }

protected:
    // The state's rows, closed by a row with a null format.
    virtual DISPATCH_TABLE *buildDispatchTable();
    // changeState turned into a result: -4 when there is no transition.
    LOGON_COMPONENT_ERROR changeTo(LOGON_COMPONENT_EVENT event);

private:
    ILogonStateMachine *m_machine;
    std::map<LOGON_COMPONENT_EVENT, ILogonCompState *> m_transitions;
    DISPATCH_TABLE *m_table = nullptr;
    std::once_flag m_tableOnce;
    std::string m_name;
};
