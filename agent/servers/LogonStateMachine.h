#pragma once

#include "ILogonStateMachine.h"

// Holds the current logon state. Main thread only.
class LogonStateMachine : public ILogonStateMachine
{
public:
    void setCurrentState(ILogonCompState *state) override;
    void setInitState(ILogonCompState *state);
    ILogonCompState *getCurrentState() const { return m_current; }

private:
    ILogonCompState *m_current = nullptr;
};
