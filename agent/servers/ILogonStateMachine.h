#pragma once

class ILogonCompState;

// What a logon state reports its changes to.
class ILogonStateMachine
{
public:
    virtual ~ILogonStateMachine() = default;
    virtual void setCurrentState(ILogonCompState *state) = 0;
};
