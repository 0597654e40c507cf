#include "LogonCompState.h"

#include "ILogonStateMachine.h"
#include "MessageGrammar.h"

LogonCompState::LogonCompState(ILogonStateMachine *machine) : m_machine(machine) {}

void LogonCompState::addTransition(LOGON_COMPONENT_EVENT event, ILogonCompState *target)
{
    // A second target for the same event replaces the first.
    m_transitions[event] = target;
}

ILogonCompState *LogonCompState::changeState(LOGON_COMPONENT_EVENT event)
{
    const auto found = m_transitions.find(event);
    // An event with no target, or a null one, leaves the machine where it is.
    if (found == m_transitions.end() || !found->second)
        return nullptr;
    if (m_machine)
        m_machine->setCurrentState(found->second);
    return found->second;
}

LOGON_COMPONENT_ERROR LogonCompState::changeTo(LOGON_COMPONENT_EVENT event)
{
    return changeState(event) ? LOGON_SUCCESS : LOGON_CHANGE_FAILED;
}

DISPATCH_TABLE *LogonCompState::getDispatchTable()
{
    // Built on first use, since a virtual call in the constructor would not reach a derived
    // class's rows.
    std::call_once(m_tableOnce, [this] { m_table = buildDispatchTable(); });
    return m_table;
}

DISPATCH_TABLE *LogonCompState::buildDispatchTable()
{
    static dispatch_table_elem empty[] = {{nullptr, nullptr}};
    return empty;
}

LOGON_COMPONENT_ERROR LogonCompState::logon(std::string, std::string, bool, std::string &)
{
    return LOGON_NOT_PERMITTED;
}

LOGON_COMPONENT_ERROR LogonCompState::logout()
{
    return LOGON_NOT_PERMITTED;
}

LOGON_COMPONENT_ERROR LogonCompState::shutdown()
{
    return LOGON_NOT_PERMITTED;
}
