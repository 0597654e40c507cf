#include "StateLogout.h"

#include "EscapeSequence.h"
#include "LoginController.h"
#include "MessageGrammar.h"
#include "SharedConstants.h"

#include <QDebug>

StateLogout::StateLogout(ILogonStateMachine *machine) : LogonCompState(machine)
{
    setStateName("STATE_LOGOUT");
}

DISPATCH_TABLE *StateLogout::buildDispatchTable()
{
    static dispatch_table_elem table[] = {
        {CMD_NOTIFY_UPS_CONNECT.c_str(), &LoginController::cmdNotifyUPSConnectInfo},
        {CMD_NOTIFY_SET_TIMEOUT_VALUE.c_str(), &LoginController::cmdNotifySetTimeoutValueInLogout},
        {CMD_TRANSFER_LOGIN_AUTHENTICATION.c_str(), &LoginController::cmdExecLoginAuth},
        {nullptr, nullptr},
    };
    return table;
}

LOGON_COMPONENT_ERROR StateLogout::logon(std::string userId, std::string savedUserId,
                                         bool passwordMatches, std::string &reply)
{
    LOGON_COMPONENT_ERROR result = LOGON_SUCCESS;
    if (userId != savedUserId)
        result = LOGON_USER_ID_MISMATCH;
    if (!passwordMatches)
        result = LOGON_PASSWORD_MISMATCH;
    if (result == LOGON_SUCCESS) {
        reply = "RES_LOGIN_AGENT{0}{" + EscapeSequence::encode(savedUserId) + ",\"\"}";
        if (changeTo(LOGON_EVENT_LOGON) != LOGON_SUCCESS)
            result = LOGON_CHANGE_FAILED;
    }
    if (result != LOGON_SUCCESS)
        reply = RESPONSE_LOGON_FAIL;
    qInfo("StateLogout : login result=%d", int(result));
    return result;
}

LOGON_COMPONENT_ERROR StateLogout::logout()
{
    qInfo("StateLogout : logout result=0");
    return LOGON_SUCCESS;
}

LOGON_COMPONENT_ERROR StateLogout::shutdown()
{
    return changeTo(LOGON_EVENT_SHUTDOWN);
}
