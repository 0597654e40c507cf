/*
 * Records which logon state is current and logs each change; the states are pointed to, not owned.
 */
#include "LogonStateMachine.h"

#include "ILogonCompState.h"

#include <QDebug>

void LogonStateMachine::setCurrentState(ILogonCompState *state)
{
    // Read before the pointer moves, since the log names both.
    const std::string previous = m_current ? m_current->getStateName() : std::string("None");
    m_current = state;
    qDebug("LogonStateMachine: Previous state is %s, current state is %s", previous.c_str(),
           state ? state->getStateName().c_str() : "None");
}

void LogonStateMachine::setInitState(ILogonCompState *state)
{
    setCurrentState(state);
}
