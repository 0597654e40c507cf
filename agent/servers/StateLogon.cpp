#include "StateLogon.h"

#include "LoginController.h"
#include "MessageGrammar.h"
#include "SharedConstants.h"

#include <QDebug>

#include <string>
#include <vector>

namespace {

struct Row
{
    std::string format;
    dispatch_handler handler;
};

// A transfer row: the console's form of a command served by a component.
Row transfer(const char *name)
{
    return {std::string("[%s][%s]") + name, &LoginController::cmdExecCmdTransfer};
}

std::vector<Row> logonRows()
{
    using LC = LoginController;
    // Tried in this order; a format matches the beginning of a text, so an
    // earlier name that is a prefix of a later one takes its texts too (both
    // forward, and the transfer handler reads the whole name again).
    return {
        {CMD_NOTIFY_SET_TIMEOUT_VALUE, &LC::cmdNotifySetTimeoutValue},
        transfer("GET_SELF_TEST_RESULT"),
        transfer("EXEC_SELF_TEST"),
        transfer("GET_SYSTEM_UPS_INFO"),
        transfer("GET_SYSTEM_PC_INFO"),
        {CMD_TRANSFER_LOGIN_AUTHENTICATION, &LC::cmdExecAlredayLoginAuth},
        transfer("SET_COM_SETTING"),
        transfer("SAVE_DATALOG"),
        transfer("SAVE_EVENTLOG"),
        transfer("GET_OUTPUT_B_STATE"),
        transfer("START_OUTPUT_B_CONTROL"),
        transfer("STOP_OUTPUT_B_CONTROL"),
        transfer("GET_OUTPUT_C_STATE"),
        transfer("START_OUTPUT_C_CONTROL"),
        transfer("STOP_OUTPUT_C_CONTROL"),
        transfer("EXEC_BUZZER_TEST"),
        transfer("SET_BUZZER"),
        transfer("GET_ENABLED_UPS_BUZZER"),
        transfer("GET_SETTING_SYNC_PRIORITY"),
        transfer("SET_SETTING_SYNC_PRIORITY"),
        {CMD_TRANSFER_LOGOUT, &LC::cmdExecLogout},
        {CMD_NOTIFY_SHUDOWN, &LC::cmdNotifyShutdown},
        {CMD_NOTIFY_TIMEOUT, &LC::cmdNotifyTimer},
        transfer("EXEC_USER_SHUTDOWN"),
        transfer("GET_SHUTDOWN_PARAM"),
        transfer("SET_SHUTDOWN_PARAM"),
        {CMD_GET_USER_PERMISSION_LIST, &LC::cmdGetUserPermissionList},
        {CMD_GET_USER_PERMISSION_UI_INFO, &LC::cmdGetUserPermissionUiInfo},
        {CMD_DELETE_USER_PERMISSION_INFO, &LC::cmdDeleteUserPermissionInfo},
        transfer("GET_ADMIN_INFO"),
        transfer("SET_ADMIN_INFO"),
        {CMD_GET_USER_PERMISSION_INFO, &LC::cmdGetUserPermissionInfo},
        {CMD_SET_USER_PERMISSION_INFO, &LC::cmdSetUserPermissionInfo},
        {CMD_GET_USER_PERMISSION_LOG, &LC::cmdGetUserPermissionLog},
        transfer("GET_SHUTDOWN_OPTION"),
        transfer("SET_SHUTDOWN_OPTION"),
        transfer("GET_SCHEDULE_LIST"),
        transfer("GET_SCHEDULE"),
        transfer("CHECK_SCHEDULE"),
        transfer("SET_SCHEDULE"),
        transfer("ERASE_SCHEDULE"),
        transfer("SEARCH_SCHEDULE"),
        transfer("GET_SCHEDULE_SHUTWARN"),
        transfer("GET_SCHEDULE_DEFAULT_SHUTWARN"),
        transfer("SET_SCHEDULE_SHUTWARN"),
        transfer("GET_COMPORT_LIST"),
        transfer("GET_NETWORKPORT"),
        transfer("GET_UPDATEDATA_INTERVAL"),
        transfer("GET_LOGON_TIMEOUT"),
        transfer("GET_AVAILABLE_PORT"),
        transfer("SET_COMPORT"),
        transfer("DELETE_COMPORT"),
        transfer("AUTO_SEARCH_PORT"),
        transfer("GET_EVENT_ACTION_LIST"),
        transfer("GET_EVENT_ACTION"),
        transfer("SET_EVENT_ACTION"),
        transfer("GET_UPS_LIST"),
        transfer("SEND_UPS_RAW_COMMAND"),
        transfer("GET_AUTO_BATTERY_TEST"),
        transfer("GET_BATTERY_CHANGE_INFO"),
        transfer("GET_SELECTED_SENSITIVITY"),
        transfer("GET_UPS_SENSITIVITY_LIST"),
        transfer("SET_UPS_BATTERY_CHANGE_INFO"),
        transfer("SET_UPS_BATTERY_TEST"),
        transfer("SET_UPS_SENSITIVITY"),
        transfer("GET_AUTO_BATTERY_TEST_GRAYOUT"),
        transfer("GET_USER_PERMISSION_LIST"),
        transfer("GET_USER_PERMISSION_INFO"),
        transfer("SET_USER_PERMISSION_INFO"),
        transfer("DELETE_USER_PERMISSION_INFO"),
        transfer("GET_USER_PERMISSION_UI_INFO"),
        transfer("GET_SHUTDOWN_PARAM_GRAYOUT"),
        transfer("GET_OSSHUTDOWNMODE_GRAYOUT"),
        transfer("GET_HYPERV_SERVICE_INSTALLED"),
        transfer("SAVE_SYSTEM_INFO"),
        transfer("IMPORT_SYSTEM_INFO"),
        transfer("EXPORT_SYSTEM_INFO"),
        transfer("GET_BATTERY_INFO"),
        transfer("GET_NEXT_SHUTDOWN_INFO"),
        transfer("GET_UPS_STATUS_GRAPH_BORDER"),
        transfer("GET_UPS_STATUS"),
        transfer("GET_HEADLINE_EVENTLOG"),
        transfer("GET_SCRIPT_INFO_LIST"),
        transfer("GET_SHUTDOWN_SCRIPT_INFO_LIST"),
        transfer("GET_SCRIPT_LIST"),
        transfer("GET_SCRIPT_SETTING"),
        transfer("SET_SCRIPT_SETTING"),
        transfer("EXEC_SCRIPT_SIMULATION"),
        transfer("DELETE_SCRIPT_SETTING"),
        transfer("SWAP_SCRIPT_SETTING_PRIORITY"),
        transfer("CANCEL"),
        transfer("GET_SCRIPT_EXEC_RESULT"),
        transfer("GET_UPS_REBOOT_INFO"),
        transfer("GET_UPS_OUTPUT_DELAY_TIME_INFO"),
        transfer("GET_UPS_COLD_START_INFO"),
        transfer("SET_UPS_REBOOT_INFO"),
        transfer("SET_UPS_OUTPUT_DELAY_TIME_INFO"),
        transfer("SET_UPS_COLD_START_INFO"),
        transfer("GET_UPS_REBOOT_GRAYOUT"),
        transfer("GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT"),
        transfer("GET_UPS_COLD_START_GRAYOUT"),
        transfer("BEGIN_SEARCH_EVENTLOG"),
        transfer("INIT_SEARCH_EVENTLOG"),
        transfer("GET_SEARCH_EVENTLOG"),
        transfer("END_SEARCH_EVENTLOG"),
        transfer("DELETE_ALL_EVENTLOG"),
        transfer("SET_EVENTLOG_TERM"),
        transfer("GET_EVENTLOG_TERM"),
        transfer("GET_EVENTLOG_DEFAULT_TERM"),
        transfer("MAKE_PDF_EVENTLOG"),
        transfer("BEGIN_SEARCH_DATALOG"),
        transfer("INIT_SEARCH_DATALOG"),
        transfer("GET_SEARCH_DATALOG"),
        transfer("END_SEARCH_DATALOG"),
        transfer("DELETE_ALL_DATALOG"),
        transfer("SET_DATALOG_TERM"),
        transfer("GET_DATALOG_TERM"),
        transfer("GET_DATALOG_DEFAULT_TERM"),
        transfer("MAKE_PDF_DATALOG"),
        transfer("GET_USER_PERMISSION_LOG"),
        transfer("SET_MAX_BACKUP_TIME"),
        transfer("GET_MAX_BACKUP_TIME"),
        transfer("SET_COMSEARCH_TYPE"),
        transfer("GET_COMSEARCH_TYPE"),
        transfer("GET_UPS_OUTPUT_DELAY_TIME_LIST"),
        {CMD_NOTIFY_UPS_CONNECT, &LC::cmdNotifyUPSConnectInfo},
        transfer("GET_UPS_CONNECTED_COUNT"),
        {CMD_GET_UPS_CONNECTED_COUNT, &LC::cmdExecGetUPSConnectedCount},
        transfer("KEEP_ALIVE"),
        {CMD_KEEP_ALIVE, &LC::cmdKeepAlive},
    };
}

} // namespace

StateLogon::StateLogon(ILogonStateMachine *machine) : LogonCompState(machine)
{
    setStateName("STATE_LOGON");
}

DISPATCH_TABLE *StateLogon::buildDispatchTable()
{
    // Built once for the process; the formats live beside the table.
    static const std::vector<Row> rows = logonRows();
    static std::vector<dispatch_table_elem> table = [] {
        std::vector<dispatch_table_elem> elems;
        for (const Row &row : rows)
            elems.push_back({row.format.c_str(), row.handler});
        elems.push_back({nullptr, nullptr});
        return elems;
    }();
    return table.data();
}

LOGON_COMPONENT_ERROR StateLogon::logon(std::string, std::string, bool, std::string &)
{
    qWarning("StateLogon : logon result=-1");
    return LOGON_NOT_PERMITTED;
}

LOGON_COMPONENT_ERROR StateLogon::logout()
{
    changeTo(LOGON_EVENT_LOGOUT);
    qInfo("StateLogon : logout result=0");
    return LOGON_SUCCESS;
}

LOGON_COMPONENT_ERROR StateLogon::shutdown()
{
    return changeTo(LOGON_EVENT_SHUTDOWN);
}
