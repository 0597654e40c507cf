/*
 * Logon state while a shutdown runs: its table routes two notifications to LoginController
 * handlers, a logout leaves the state through LOGON_EVENT_LOGOUT, and a repeated shutdown request
 * succeeds without any change.
 */
#include "StateShutdown.h"

#include "LoginController.h"
#include "MessageGrammar.h"
#include "SharedConstants.h"

StateShutdown::StateShutdown(ILogonStateMachine *machine) : LogonCompState(machine)
{
    // The name is part of the diagnostics as it always read.
    setStateName("STATE_SHUTDOW");
}

DISPATCH_TABLE *StateShutdown::buildDispatchTable()
{
    // Static, since the returned pointer is used after this call.
    static dispatch_table_elem table[] = {
        {CMD_NOTIFY_UPS_CONNECT.c_str(), &LoginController::cmdNotifyUPSConnectInfo},
        {CMD_NOTIFY_SHUDOWN.c_str(), &LoginController::cmdNotifyShutdown},
        {nullptr, nullptr},
    };
    return table;
}

LOGON_COMPONENT_ERROR StateShutdown::logout()
{
    changeTo(LOGON_EVENT_LOGOUT);
    return LOGON_SUCCESS;
}

LOGON_COMPONENT_ERROR StateShutdown::shutdown()
{
    return LOGON_SUCCESS;
}
