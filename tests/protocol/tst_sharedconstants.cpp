/*
 * Checks that the protocol constants, the components' format tables and the transfer route table
 * agree with each other and with concrete command texts. SAMPLES gives one command per format
 * constant: formats() parses it against its own format, and dispatchOrder() rebuilds each table of
 * TABLES and sends the samples through Dispatch() to see which row catches them. transferRoutes()
 * holds the route table against the same tables, going from component label to bus address through
 * TABLE_ADDRESS, and also accepts the names in NAMES_READ_BY. The tests share only constant data,
 * so they do not depend on each other's order.
 */
#include "MessageGrammar.h"
#include "SharedConstants.h"
#include "TransferRoutes.h"

#include <QtTest>

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

// addColumn() and QFETCH carry their values through Qt's meta-type system, which has to know
// std::string before the first test below uses it as a column type.
Q_DECLARE_METATYPE(std::string)

namespace QTest {
// Lets a failing QCOMPARE print both strings; without it the report would name the expressions but
// not their values. The specialization has to stand ahead of the first comparison of two
// std::string values.
template <> inline char *toString(const std::string &text)
{
    // Qt Test releases the returned text with delete[], so it must be a fresh copy made by
    // qstrdup() and not a pointer into the string.
    return qstrdup(text.c_str());
}
} // namespace QTest

// One well-formed command text per format constant, written as a sender
// writes it, with the number of values it carries, and the same command
// mistyped (an argument of the wrong kind, or the name cut short).
struct Sample
{
    // Name of the constant as text. It becomes the row tag in formats_data() and, behind the
    // component's name, in dispatchOrder_data().
    const char *label;
    // Address of the constant, not a copy of its text. It serves as the identity that sampleOf()
    // looks for, and taking it does not require the string to be constructed yet. The text is read
    // only once the tests run.
    const std::string *format;
    // Must be matched by the format to its very end. The same text is sent through the component's
    // table in dispatchOrder(), so one sample serves both tests.
    const char *text;
    // Number of parsed values ahead of the PARAM_END marker.
    // SET_RETARD(Sentrel,86400000,"TRUNCATE_LOG") has 3: a bare word, a number and a quoted text.
    // A command without arguments has 0, which is different from the -1 of a failed parse.
    int values;
    // Must be refused by the same format. A name without arguments is cut short, not lengthened,
    // because such a format also accepts a longer text that merely begins with it. Where the
    // command ends in an empty pair of brackets, as in GET_SHUTDOWN_COUNT_STATUS(), leaving the
    // brackets out is the mistake.
    const char *mistyped;
};

// Every constant used in TABLES needs a row here, because dispatchOrder() takes its command text
// from this table. The constant's name is no guide to the command: CMD_EXEC_LOGIN_AUTHENTICATION
// stands for LOGIN_AGENT and CMD_AUTO_SEARCH_COMPORT_FOR_UI for AUTO_SEARCH_PORT. The CMD_NAME_
// rows hold a bare command name with 0 values, next to a row for the full command with its
// arguments. Quoted samples with inner quotation marks and backslashes still count as one value
// each.
static const Sample SAMPLES[] = {
    {"CMD_NOTIFY_SCRIPT_FINISHED", &CMD_NOTIFY_SCRIPT_FINISHED, "NOTIFY_SCRIPT_FINISHED", 0,
     "NOTIFY_SCRIPT_FINISHE"},
    {"CMD_TRUNCATE_LOG", &CMD_TRUNCATE_LOG, "TRUNCATE_LOG", 0, "TRUNCATE_LO"},
    {"CMD_SET_RETARD", &CMD_SET_RETARD, "SET_RETARD(Sentrel,86400000,\"TRUNCATE_LOG\")", 3,
     "SET_RETARD(Sentrel,\"86400000\",\"TRUNCATE_LOG\")"},
    {"CMD_CREATE_TIMER_ACTION", &CMD_CREATE_TIMER_ACTION,
     "CREATE_TIMER_ACTION(Sentrel,2,\"TRUNCATE_LOG\",\"COM1\")", 4,
     "CREATE_TIMER_ACTION(7,2,\"TRUNCATE_LOG\",\"COM1\")"},
    {"CMD_DELETE_TIMER_ACTION", &CMD_DELETE_TIMER_ACTION, "DELETE_TIMER_ACTION(1000)", 1,
     "DELETE_TIMER_ACTION(\"1\")"},
    {"CMD_UPDATE_ACTION_DATA", &CMD_UPDATE_ACTION_DATA,
     "UPDATE_ACTION_DATA(1000,Sentrel,3,\"TRUNCATE_LOG\",\"COM1\")", 5,
     "UPDATE_ACTION_DATA(\"1\",Sentrel,3,\"TRUNCATE_LOG\",\"COM1\")"},
    {"CMD_START_TIMER_ACTION", &CMD_START_TIMER_ACTION, "START_TIMER_ACTION(1000)", 1,
     "START_TIMER_ACTION(\"1\")"},
    {"CMD_STOP_TIMER_ACTION", &CMD_STOP_TIMER_ACTION, "STOP_TIMER_ACTION(1000)", 1,
     "STOP_TIMER_ACTION(\"1\")"},
    {"CMD_PAUSE_TIMER_ACTION", &CMD_PAUSE_TIMER_ACTION, "PAUSE_TIMER_ACTION(1000)", 1,
     "PAUSE_TIMER_ACTION(\"1\")"},
    {"CMD_RESUME_TIMER_ACTION", &CMD_RESUME_TIMER_ACTION, "RESUME_TIMER_ACTION(1000)", 1,
     "RESUME_TIMER_ACTION(\"1\")"},
    {"CMD_GET_TIMER_ACTION_STATE", &CMD_GET_TIMER_ACTION_STATE, "GET_TIMER_ACTION_STATE(1000)", 1,
     "GET_TIMER_ACTION_STATE(\"1\")"},
    {"CMD_EXEC_VYX_SHUTDOWN", &CMD_EXEC_VYX_SHUTDOWN, "EXEC_VYX_SHUTDOWN(1000,2)", 2,
     "EXEC_VYX_SHUTDOWN(\"1\",2)"},
    {"CMD_EXEC_VYX_SHUTDOWN_FROM_TIMER", &CMD_EXEC_VYX_SHUTDOWN_FROM_TIMER,
     "EXEC_VYX_SHUTDOWN_FROM_TIMER(1000,2)", 2, "EXEC_VYX_SHUTDOWN_FROM_TIMER(\"1\",2)"},
    {"CMD_EXEC_URGENCY_SHUTDOWN", &CMD_EXEC_URGENCY_SHUTDOWN, "EXEC_URGENCY_SHUTDOWN(1000,2)", 2,
     "EXEC_URGENCY_SHUTDOWN(\"1\",2)"},
    {"CMD_EXEC_USER_SHUTDOWN", &CMD_EXEC_USER_SHUTDOWN, "EXEC_USER_SHUTDOWN(1000)", 1,
     "EXEC_USER_SHUTDOWN(\"1\")"},
    {"CMD_EXEC_SCHEDULE_SHUTDOWN", &CMD_EXEC_SCHEDULE_SHUTDOWN, "EXEC_SCHEDULE_SHUTDOWN(1000,2)", 2,
     "EXEC_SCHEDULE_SHUTDOWN(\"1\",2)"},
    {"CMD_GET_SHUTDOWN_PARAM", &CMD_GET_SHUTDOWN_PARAM, "GET_SHUTDOWN_PARAM(1000)", 1,
     "GET_SHUTDOWN_PARAM(\"1\")"},
    {"CMD_SET_SHUTDOWN_PARAM", &CMD_SET_SHUTDOWN_PARAM,
     "SET_SHUTDOWN_PARAM(1000,2,3,-4,5,6,7000,8,9,10000,11,12,\"TRUNCATE_LOG\")", 13,
     "SET_SHUTDOWN_PARAM(\"1\",2,3,-4,5,6,7000,8,9,10000,11,12,\"TRUNCATE_LOG\")"},
    {"CMD_GET_SHUTDOWN_OPTION", &CMD_GET_SHUTDOWN_OPTION, "GET_SHUTDOWN_OPTION", 0,
     "GET_SHUTDOWN_OPTIO"},
    {"CMD_SET_SHUTDOWN_OPTION", &CMD_SET_SHUTDOWN_OPTION,
     "SET_SHUTDOWN_OPTION(1000,2,3,-4,5,6,7000,8,9,10000,11,12,13000,14,15,16000,17,18)", 18,
     "SET_SHUTDOWN_OPTION(\"1\",2,3,-4,5,6,7000,8,9,10000,11,12,13000,14,15,16000,17,18)"},
    {"CMD_GET_SHUTDOWN_STATUS", &CMD_GET_SHUTDOWN_STATUS, "GET_SHUTDOWN_COUNT_STATUS()", 0,
     "GET_SHUTDOWN_COUNT_STATUS"},
    {"CMD_EXEC_UPS_OUTLET_SHUTDOWN", &CMD_EXEC_UPS_OUTLET_SHUTDOWN,
     "EXEC_UPS_OUTLET_SHUTDOWN(1000,2)", 2, "EXEC_UPS_OUTLET_SHUTDOWN(\"1\",2)"},
    {"CMD_SET_SHUTDOWN_COUNT_STATUS", &CMD_SET_SHUTDOWN_COUNT_STATUS,
     "SET_SHUTDOWN_COUNT_STATUS(1000)", 1, "SET_SHUTDOWN_COUNT_STATUS(\"1\")"},
    {"CMD_DISTRIBUTE_EVENT", &CMD_DISTRIBUTE_EVENT, "DISTRIBUTE_EVENT(1000,\"TRUNCATE_LOG\")", 2,
     "DISTRIBUTE_EVENT(\"1\",\"TRUNCATE_LOG\")"},
    {"CMD_EXEC_SHUTDOWN_VIRTUALPC", &CMD_EXEC_SHUTDOWN_VIRTUALPC, "EXEC_SHUTDOWN_VIRTUALPC(1000)",
     1, "EXEC_SHUTDOWN_VIRTUALPC(\"1\")"},
    {"CMD_EXEC_SHUTDOWN_OS", &CMD_EXEC_SHUTDOWN_OS, "EXEC_SHUTDOWN_OS(1000)", 1,
     "EXEC_SHUTDOWN_OS(\"1\")"},
    {"CMD_EXEC_URGENCY_OS_SHUTDOWN", &CMD_EXEC_URGENCY_OS_SHUTDOWN, "EXEC_URGENCY_OS_SHUTDOWN", 0,
     "EXEC_URGENCY_OS_SHUTDOW"},
    {"CMD_GET_OSSHUTDOWNMODE_GRAYOUT", &CMD_GET_OSSHUTDOWNMODE_GRAYOUT,
     "GET_OSSHUTDOWNMODE_GRAYOUT", 0, "GET_OSSHUTDOWNMODE_GRAYOU"},
    {"CMD_GET_HYPERV_SERVICE_INSTALLED", &CMD_GET_HYPERV_SERVICE_INSTALLED,
     "GET_HYPERV_SERVICE_INSTALLED", 0, "GET_HYPERV_SERVICE_INSTALLE"},
    {"CMD_GET_SYSTEM_PC_INFO", &CMD_GET_SYSTEM_PC_INFO, "GET_SYSTEM_PC_INFO(\"TRUNCATE_LOG\")", 1,
     "GET_SYSTEM_PC_INFO(7)"},
    {"CMD_NOTIFY_SET_TIMEOUT_VALUE", &CMD_NOTIFY_SET_TIMEOUT_VALUE,
     "NOTIFY_SET_TIMEOUT_VALUE(1000)", 1, "NOTIFY_SET_TIMEOUT_VALUE(\"1\")"},
    {"CMD_KEEP_ALIVE", &CMD_KEEP_ALIVE, "KEEP_ALIVE", 0, "KEEP_ALIV"},
    {"CMD_NOTIFY_TIMEOUT", &CMD_NOTIFY_TIMEOUT, "NOTIFY_TIMEOUT(1000,2)", 2,
     "NOTIFY_TIMEOUT(\"1\",2)"},
    {"CMD_GET_USER_PERMISSION_LIST", &CMD_GET_USER_PERMISSION_LIST, "GET_USER_PERMISSION_LIST", 0,
     "GET_USER_PERMISSION_LIS"},
    {"CMD_GET_USER_PERMISSION_INFO", &CMD_GET_USER_PERMISSION_INFO,
     "GET_USER_PERMISSION_INFO(1000)", 1, "GET_USER_PERMISSION_INFO(\"1\")"},
    {"CMD_GET_USER_PERMISSION_UI_INFO", &CMD_GET_USER_PERMISSION_UI_INFO,
     "GET_USER_PERMISSION_UI_INFO(\"TRUNCATE_LOG\")", 1, "GET_USER_PERMISSION_UI_INFO(7)"},
    {"CMD_SET_USER_PERMISSION_INFO", &CMD_SET_USER_PERMISSION_INFO,
     "SET_USER_PERMISSION_INFO(1000,\"TRUNCATE_LOG\",\"COM1\",-4,\"a \\\"quoted\\\" \\\\ text\")",
     5,
     "SET_USER_PERMISSION_INFO(\"1\",\"TRUNCATE_LOG\",\"COM1\",-4,\"a \\\"quoted\\\" \\\\ text\")"},
    {"CMD_DELETE_USER_PERMISSION_INFO", &CMD_DELETE_USER_PERMISSION_INFO,
     "DELETE_USER_PERMISSION_INFO(1000)", 1, "DELETE_USER_PERMISSION_INFO(\"1\")"},
    {"CMD_GET_USER_PERMISSION_LOG", &CMD_GET_USER_PERMISSION_LOG, "GET_USER_PERMISSION_LOG", 0,
     "GET_USER_PERMISSION_LO"},
    {"CMD_NOTIFY_UPS_CONNECT", &CMD_NOTIFY_UPS_CONNECT, "NOTIFY_UPS_CONNECT_INFO(1000)", 1,
     "NOTIFY_UPS_CONNECT_INFO(\"1\")"},
    {"CMD_GET_UPS_CONNECTED_COUNT", &CMD_GET_UPS_CONNECTED_COUNT, "GET_UPS_CONNECTED_COUNT", 0,
     "GET_UPS_CONNECTED_COUN"},
    {"CMD_NOTIFY_SHUDOWN", &CMD_NOTIFY_SHUDOWN, "NOTIFY_SHUTDOWN(1000)", 1,
     "NOTIFY_SHUTDOWN(\"1\")"},
    {"CMD_EXEC_LOGIN_AUTHENTICATION", &CMD_EXEC_LOGIN_AUTHENTICATION,
     "LOGIN_AGENT(\"TRUNCATE_LOG\",\"COM1\")", 2, "LOGIN_AGENT(7,\"COM1\")"},
    {"CMD_GET_HOSTADDRESS_INFO", &CMD_GET_HOSTADDRESS_INFO, "GET_HOSTADDRESS_INFO", 0,
     "GET_HOSTADDRESS_INF"},
    {"CMD_GET_LOGON_TIMEOUT", &CMD_GET_LOGON_TIMEOUT, "GET_LOGON_TIMEOUT(1000)", 1,
     "GET_LOGON_TIMEOUT(\"1\")"},
    {"CMD_GET_UPDATEDATA_INTERVAL", &CMD_GET_UPDATEDATA_INTERVAL, "GET_UPDATEDATA_INTERVAL(1000)",
     1, "GET_UPDATEDATA_INTERVAL(\"1\")"},
    {"CMD_GET_NETWORKPORT", &CMD_GET_NETWORKPORT, "GET_NETWORKPORT(1000)", 1,
     "GET_NETWORKPORT(\"1\")"},
    {"CMD_SET_COM_SETTING", &CMD_SET_COM_SETTING, "SET_COM_SETTING(1000,2,3,-4,5)", 5,
     "SET_COM_SETTING(\"1\",2,3,-4,5)"},
    {"CMD_GET_ADMIN_INFO", &CMD_GET_ADMIN_INFO, "GET_ADMIN_INFO", 0, "GET_ADMIN_INF"},
    {"CMD_SET_ADMIN_INFO", &CMD_SET_ADMIN_INFO,
     "SET_ADMIN_INFO(\"TRUNCATE_LOG\",\"COM1\",\"a \\\"quoted\\\" \\\\ text\")", 3,
     "SET_ADMIN_INFO(7,\"COM1\",\"a \\\"quoted\\\" \\\\ text\")"},
    {"CMD_IMPORT_SYSTEM_INFO", &CMD_IMPORT_SYSTEM_INFO, "IMPORT_SYSTEM_INFO", 0,
     "IMPORT_SYSTEM_INF"},
    {"CMD_EXPORT_SYSTEM_INFO", &CMD_EXPORT_SYSTEM_INFO, "EXPORT_SYSTEM_INFO", 0,
     "EXPORT_SYSTEM_INF"},
    {"CMD_SAVE_EVENTLOG", &CMD_SAVE_EVENTLOG, "SAVE_EVENTLOG(\"TRUNCATE_LOG\")", 1,
     "SAVE_EVENTLOG(7)"},
    {"CMD_SAVE_DATALOG", &CMD_SAVE_DATALOG, "SAVE_DATALOG(\"TRUNCATE_LOG\",\"COM1\")", 2,
     "SAVE_DATALOG(7,\"COM1\")"},
    {"CMD_MAKE_PDF_EVENTLOG", &CMD_MAKE_PDF_EVENTLOG, "MAKE_PDF_EVENTLOG", 0, "MAKE_PDF_EVENTLO"},
    {"CMD_MAKE_PDF_DATALOG", &CMD_MAKE_PDF_DATALOG, "MAKE_PDF_DATALOG(\"TRUNCATE_LOG\")", 1,
     "MAKE_PDF_DATALOG(7)"},
    {"CMD_SAVE_SYSTEM_INFO", &CMD_SAVE_SYSTEM_INFO, "SAVE_SYSTEM_INFO(\"TRUNCATE_LOG\",\"COM1\")",
     2, "SAVE_SYSTEM_INFO(7,\"COM1\")"},
    {"CMD_INTERNAL_OUTPUT_EVENT_LOG", &CMD_INTERNAL_OUTPUT_EVENT_LOG, "INTERNAL_OUTPUT_EVENT_LOG",
     0, "INTERNAL_OUTPUT_EVENT_LO"},
    {"CMD_INTERNAL_OUTPUT_DATA_LOG", &CMD_INTERNAL_OUTPUT_DATA_LOG, "INTERNAL_OUTPUT_DATA_LOG", 0,
     "INTERNAL_OUTPUT_DATA_LO"},
    {"CMD_NOTIFY_EVENT_LOG_TERM", &CMD_NOTIFY_EVENT_LOG_TERM, "NOTIFY_EVENTLOG_TERM(1000)", 1,
     "NOTIFY_EVENTLOG_TERM(\"1\")"},
    {"CMD_NOTIFY_DATA_LOG_TERM", &CMD_NOTIFY_DATA_LOG_TERM, "NOTIFY_DATALOG_TERM(1000)", 1,
     "NOTIFY_DATALOG_TERM(\"1\")"},
    {"CMD_NOTIFY_DELETE_ALL_EVENTLOG", &CMD_NOTIFY_DELETE_ALL_EVENTLOG,
     "NOTIFY_DELETE_ALL_EVENTLOG()", 0, "NOTIFY_DELETE_ALL_EVENTLOG"},
    {"CMD_NOTIFY_DELETE_ALL_DATALOG", &CMD_NOTIFY_DELETE_ALL_DATALOG, "NOTIFY_DELETE_ALL_DATALOG()",
     0, "NOTIFY_DELETE_ALL_DATALOG"},
    {"CMD_NOTIFY_UPS_STATUS_FOR_TRAYICON", &CMD_NOTIFY_UPS_STATUS_FOR_TRAYICON,
     "NOTIFY_UPS_STATUS_FOR_TRAYICON(1000)", 1, "NOTIFY_UPS_STATUS_FOR_TRAYICON(\"1\")"},
    {"CMD_NOTIFY_SHUTDOWN_PRE_EVENT", &CMD_NOTIFY_SHUTDOWN_PRE_EVENT,
     "NOTIFY_SHUTDOWN_PRE_EVENT(1000,2,3)", 3, "NOTIFY_SHUTDOWN_PRE_EVENT(\"1\",2,3)"},
    {"CMD_NOTIFY_SHUTDOWN_EVENT", &CMD_NOTIFY_SHUTDOWN_EVENT, "NOTIFY_SHUTDOWN_EVENT(1000)", 1,
     "NOTIFY_SHUTDOWN_EVENT(\"1\")"},
    {"CMD_REQUEST_SHUTDOWN_OS_FOR_TRAYICON", &CMD_REQUEST_SHUTDOWN_OS_FOR_TRAYICON,
     "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(1000)", 1, "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(\"1\")"},
    {"CMD_SCHEDULE_SHUTDOWN_WARNING", &CMD_SCHEDULE_SHUTDOWN_WARNING,
     "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(1000)", 1, "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(\"1\")"},
    {"CMD_NOTIFY_UPS_REMAIN_INFO", &CMD_NOTIFY_UPS_REMAIN_INFO, "NOTIFY_UPS_REMAIN_INFO", 0,
     "NOTIFY_UPS_REMAIN_INF"},
    {"CMD_GET_UPS_INFO_FOR_TRAYICON", &CMD_GET_UPS_INFO_FOR_TRAYICON, "GET_UPS_INFO_FOR_TRAYICON",
     0, "GET_UPS_INFO_FOR_TRAYICO"},
    {"CMD_GET_UPS_EVENT", &CMD_GET_UPS_EVENT, "GET_UPS_EVENT", 0, "GET_UPS_EVEN"},
    {"CMD_GET_SHUTDOWN_COUNT_STATUS", &CMD_GET_SHUTDOWN_COUNT_STATUS, "GET_SHUTDOWN_COUNT_STATUS",
     0, "GET_SHUTDOWN_COUNT_STATU"},
    {"CMD_GET_UPS_INFO_FOR_REMOTE_AGENT", &CMD_GET_UPS_INFO_FOR_REMOTE_AGENT,
     "GET_UPS_INFO_FOR_REMOTE_AGENT", 0, "GET_UPS_INFO_FOR_REMOTE_AGEN"},
    {"CMD_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN", &CMD_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN,
     "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(1000,2,3)", 3,
     "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(\"1\",2,3)"},
    {"CMD_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN", &CMD_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN,
     "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(1000,2,3)", 3,
     "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(\"1\",2,3)"},
    {"CMD_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN", &CMD_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN,
     "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(1000,2,3)", 3,
     "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(\"1\",2,3)"},
    {"CMD_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN", &CMD_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN,
     "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(1000,2,3)", 3,
     "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(\"1\",2,3)"},
    {"CMD_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN", &CMD_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN,
     "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(1000,2,3,-4,5)", 5,
     "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(\"1\",2,3,-4,5)"},
    {"CMD_EXEC_UPS_OUTLET_B_SHUTDOWN", &CMD_EXEC_UPS_OUTLET_B_SHUTDOWN,
     "EXEC_UPS_OUTLET_B_SHUTDOWN(1000)", 1, "EXEC_UPS_OUTLET_B_SHUTDOWN(\"1\")"},
    {"CMD_EXEC_UPS_OUTLET_C_SHUTDOWN", &CMD_EXEC_UPS_OUTLET_C_SHUTDOWN,
     "EXEC_UPS_OUTLET_C_SHUTDOWN(1000)", 1, "EXEC_UPS_OUTLET_C_SHUTDOWN(\"1\")"},
    {"CMD_GET_UPS_LIST_FOR_UI", &CMD_GET_UPS_LIST_FOR_UI, "GET_UPS_LIST", 0, "GET_UPS_LIS"},
    {"CMD_GET_AUTO_BATTERY_TEST_FOR_UI", &CMD_GET_AUTO_BATTERY_TEST_FOR_UI,
     "GET_AUTO_BATTERY_TEST(\"TRUNCATE_LOG\")", 1, "GET_AUTO_BATTERY_TEST(7)"},
    {"CMD_GET_UPS_SENSITIVITY_LIST_FOR_UI", &CMD_GET_UPS_SENSITIVITY_LIST_FOR_UI,
     "GET_UPS_SENSITIVITY_LIST(\"TRUNCATE_LOG\")", 1, "GET_UPS_SENSITIVITY_LIST(7)"},
    {"CMD_GET_SELECTED_SENSITIVITY_FOR_UI", &CMD_GET_SELECTED_SENSITIVITY_FOR_UI,
     "GET_SELECTED_SENSITIVITY(\"TRUNCATE_LOG\")", 1, "GET_SELECTED_SENSITIVITY(7)"},
    {"CMD_GET_BATTERY_CHANGE_INFO_FOR_UI", &CMD_GET_BATTERY_CHANGE_INFO_FOR_UI,
     "GET_BATTERY_CHANGE_INFO(\"TRUNCATE_LOG\")", 1, "GET_BATTERY_CHANGE_INFO(7)"},
    {"CMD_GET_AUTO_BATTERY_TEST_GRAYOUT_FOR_UI", &CMD_GET_AUTO_BATTERY_TEST_GRAYOUT_FOR_UI,
     "GET_AUTO_BATTERY_TEST_GRAYOUT(\"TRUNCATE_LOG\")", 1, "GET_AUTO_BATTERY_TEST_GRAYOUT(7)"},
    {"CMD_GET_SYSTEM_UPS_INFO_FOR_UI", &CMD_GET_SYSTEM_UPS_INFO_FOR_UI,
     "GET_SYSTEM_UPS_INFO(\"TRUNCATE_LOG\")", 1, "GET_SYSTEM_UPS_INFO(7)"},
    {"CMD_GET_SHUTDOWN_PARAM_GRAYOUT_FOR_UI", &CMD_GET_SHUTDOWN_PARAM_GRAYOUT_FOR_UI,
     "GET_SHUTDOWN_PARAM_GRAYOUT(\"TRUNCATE_LOG\")", 1, "GET_SHUTDOWN_PARAM_GRAYOUT(7)"},
    {"CMD_GET_BATTERY_INFO_FOR_UI", &CMD_GET_BATTERY_INFO_FOR_UI,
     "GET_BATTERY_INFO(\"TRUNCATE_LOG\")", 1, "GET_BATTERY_INFO(7)"},
    {"CMD_GET_UPS_STATUS_FOR_UI", &CMD_GET_UPS_STATUS_FOR_UI, "GET_UPS_STATUS(\"TRUNCATE_LOG\")", 1,
     "GET_UPS_STATUS(7)"},
    {"CMD_GET_UPS_STATUS_GRAPH_BORDER_FOR_UI", &CMD_GET_UPS_STATUS_GRAPH_BORDER_FOR_UI,
     "GET_UPS_STATUS_GRAPH_BORDER(\"TRUNCATE_LOG\")", 1, "GET_UPS_STATUS_GRAPH_BORDER(7)"},
    {"CMD_GET_UPS_REBOOT_INFO_FOR_UI", &CMD_GET_UPS_REBOOT_INFO_FOR_UI,
     "GET_UPS_REBOOT_INFO(\"TRUNCATE_LOG\",2)", 2, "GET_UPS_REBOOT_INFO(7,2)"},
    {"CMD_GET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI", &CMD_GET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI,
     "GET_UPS_OUTPUT_DELAY_TIME_INFO(\"TRUNCATE_LOG\",2)", 2,
     "GET_UPS_OUTPUT_DELAY_TIME_INFO(7,2)"},
    {"CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI", &CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI,
     "GET_UPS_OUTPUT_DELAY_TIME_LIST(\"TRUNCATE_LOG\")", 1, "GET_UPS_OUTPUT_DELAY_TIME_LIST(7)"},
    {"CMD_GET_UPS_COLD_START_INFO_FOR_UI", &CMD_GET_UPS_COLD_START_INFO_FOR_UI,
     "GET_UPS_COLD_START_INFO(\"TRUNCATE_LOG\",2)", 2, "GET_UPS_COLD_START_INFO(7,2)"},
    {"CMD_GET_UPS_REBOOT_GRAYOUT_FOR_UI", &CMD_GET_UPS_REBOOT_GRAYOUT_FOR_UI,
     "GET_UPS_REBOOT_GRAYOUT(\"TRUNCATE_LOG\")", 1, "GET_UPS_REBOOT_GRAYOUT(7)"},
    {"CMD_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT_FOR_UI", &CMD_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT_FOR_UI,
     "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT(\"TRUNCATE_LOG\")", 1,
     "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT(7)"},
    {"CMD_GET_UPS_COLD_START_GRAYOUT_FOR_UI", &CMD_GET_UPS_COLD_START_GRAYOUT_FOR_UI,
     "GET_UPS_COLD_START_GRAYOUT(\"TRUNCATE_LOG\")", 1, "GET_UPS_COLD_START_GRAYOUT(7)"},
    {"CMD_GET_COMPORT_LIST_FOR_UI", &CMD_GET_COMPORT_LIST_FOR_UI, "GET_COMPORT_LIST", 0,
     "GET_COMPORT_LIS"},
    {"CMD_SET_UPS_BATTERY_TEST_FOR_UI", &CMD_SET_UPS_BATTERY_TEST_FOR_UI,
     "SET_UPS_BATTERY_TEST(\"TRUNCATE_LOG\",2)", 2, "SET_UPS_BATTERY_TEST(7,2)"},
    {"CMD_SET_UPS_SENSITIVITY_FOR_UI", &CMD_SET_UPS_SENSITIVITY_FOR_UI,
     "SET_UPS_SENSITIVITY(\"TRUNCATE_LOG\",2,3)", 3, "SET_UPS_SENSITIVITY(7,2,3)"},
    {"CMD_SET_UPS_BATTERY_CHANGE_INFO_FOR_UI", &CMD_SET_UPS_BATTERY_CHANGE_INFO_FOR_UI,
     "SET_UPS_BATTERY_CHANGE_INFO(\"TRUNCATE_LOG\",\"COM1\",\"a \\\"quoted\\\" \\\\ "
     "text\",\"\",\"TRUNCATE_LOG\")",
     5,
     "SET_UPS_BATTERY_CHANGE_INFO(7,\"COM1\",\"a \\\"quoted\\\" \\\\ "
     "text\",\"\",\"TRUNCATE_LOG\")"},
    {"CMD_SET_UPS_REBOOT_INFO_FOR_UI", &CMD_SET_UPS_REBOOT_INFO_FOR_UI,
     "SET_UPS_REBOOT_INFO(\"TRUNCATE_LOG\",2,3,-4)", 4, "SET_UPS_REBOOT_INFO(7,2,3,-4)"},
    {"CMD_SET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI", &CMD_SET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI,
     "SET_UPS_OUTPUT_DELAY_TIME_INFO(\"TRUNCATE_LOG\",2,3,-4,5)", 5,
     "SET_UPS_OUTPUT_DELAY_TIME_INFO(7,2,3,-4,5)"},
    {"CMD_SET_UPS_COLD_START_INFO_FOR_UI", &CMD_SET_UPS_COLD_START_INFO_FOR_UI,
     "SET_UPS_COLD_START_INFO(\"TRUNCATE_LOG\",2)", 2, "SET_UPS_COLD_START_INFO(7,2)"},
    {"CMD_SEND_UPS_RAW_COMMAND_FOR_UI", &CMD_SEND_UPS_RAW_COMMAND_FOR_UI,
     "SEND_UPS_RAW_COMMAND(\"TRUNCATE_LOG\",\"COM1\")", 2, "SEND_UPS_RAW_COMMAND(7,\"COM1\")"},
    {"CMD_GET_AVAILABLE_PORT_FOR_UI", &CMD_GET_AVAILABLE_PORT_FOR_UI, "GET_AVAILABLE_PORT", 0,
     "GET_AVAILABLE_POR"},
    {"CMD_SET_COMPORT_FOR_UI", &CMD_SET_COMPORT_FOR_UI, "SET_COMPORT(\"TRUNCATE_LOG\")", 1,
     "SET_COMPORT(7)"},
    {"CMD_DELETE_COMPORT_FOR_UI", &CMD_DELETE_COMPORT_FOR_UI, "DELETE_COMPORT", 0, "DELETE_COMPOR"},
    {"CMD_AUTO_SEARCH_COMPORT_FOR_UI", &CMD_AUTO_SEARCH_COMPORT_FOR_UI, "AUTO_SEARCH_PORT", 0,
     "AUTO_SEARCH_POR"},
    {"CMD_GET_ENABLED_UPS_BUZZER_FOR_UI", &CMD_GET_ENABLED_UPS_BUZZER_FOR_UI,
     "GET_ENABLED_UPS_BUZZER(\"TRUNCATE_LOG\")", 1, "GET_ENABLED_UPS_BUZZER(7)"},
    {"CMD_SET_BUZZER_FOR_UI", &CMD_SET_BUZZER_FOR_UI, "SET_BUZZER(\"TRUNCATE_LOG\",2)", 2,
     "SET_BUZZER(7,2)"},
    {"CMD_EXEC_BUZZER_TEST_FOR_UI", &CMD_EXEC_BUZZER_TEST_FOR_UI,
     "EXEC_BUZZER_TEST(\"TRUNCATE_LOG\")", 1, "EXEC_BUZZER_TEST(7)"},
    {"CMD_EXEC_SELF_TEST_FOR_UI", &CMD_EXEC_SELF_TEST_FOR_UI, "EXEC_SELF_TEST(\"TRUNCATE_LOG\")", 1,
     "EXEC_SELF_TEST(7)"},
    {"CMD_GET_SELF_TEST_RESULT_FOR_UI", &CMD_GET_SELF_TEST_RESULT_FOR_UI,
     "GET_SELF_TEST_RESULT(\"TRUNCATE_LOG\")", 1, "GET_SELF_TEST_RESULT(7)"},
    {"CMD_GET_OUTPUT_B_STATE_FOR_UI", &CMD_GET_OUTPUT_B_STATE_FOR_UI,
     "GET_OUTPUT_B_STATE(\"TRUNCATE_LOG\")", 1, "GET_OUTPUT_B_STATE(7)"},
    {"CMD_START_OUTPUT_B_CONTROL_FOR_UI", &CMD_START_OUTPUT_B_CONTROL_FOR_UI,
     "START_OUTPUT_B_CONTROL(\"TRUNCATE_LOG\")", 1, "START_OUTPUT_B_CONTROL(7)"},
    {"CMD_STOP_OUTPUT_B_CONTROL_FOR_UI", &CMD_STOP_OUTPUT_B_CONTROL_FOR_UI,
     "STOP_OUTPUT_B_CONTROL(\"TRUNCATE_LOG\")", 1, "STOP_OUTPUT_B_CONTROL(7)"},
    {"CMD_GET_OUTPUT_C_STATE_FOR_UI", &CMD_GET_OUTPUT_C_STATE_FOR_UI,
     "GET_OUTPUT_C_STATE(\"TRUNCATE_LOG\")", 1, "GET_OUTPUT_C_STATE(7)"},
    {"CMD_START_OUTPUT_C_CONTROL_FOR_UI", &CMD_START_OUTPUT_C_CONTROL_FOR_UI,
     "START_OUTPUT_C_CONTROL(\"TRUNCATE_LOG\")", 1, "START_OUTPUT_C_CONTROL(7)"},
    {"CMD_STOP_OUTPUT_C_CONTROL_FOR_UI", &CMD_STOP_OUTPUT_C_CONTROL_FOR_UI,
     "STOP_OUTPUT_C_CONTROL(\"TRUNCATE_LOG\")", 1, "STOP_OUTPUT_C_CONTROL(7)"},
    {"CMD_GET_SETTING_SYNC_PRIORITY", &CMD_GET_SETTING_SYNC_PRIORITY, "GET_SETTING_SYNC_PRIORITY",
     0, "GET_SETTING_SYNC_PRIORIT"},
    {"CMD_SET_SETTING_SYNC_PRIORITY", &CMD_SET_SETTING_SYNC_PRIORITY,
     "SET_SETTING_SYNC_PRIORITY(1000)", 1, "SET_SETTING_SYNC_PRIORITY(\"1\")"},
    {"CMD_SET_DATALOG_TERM", &CMD_SET_DATALOG_TERM, "SET_DATALOG_TERM(1000,2,3)", 3,
     "SET_DATALOG_TERM(\"1\",2,3)"},
    {"CMD_GET_DATALOG_TERM", &CMD_GET_DATALOG_TERM, "GET_DATALOG_TERM", 0, "GET_DATALOG_TER"},
    {"CMD_GET_DATALOG_DEFAULT_TERM", &CMD_GET_DATALOG_DEFAULT_TERM, "GET_DATALOG_DEFAULT_TERM", 0,
     "GET_DATALOG_DEFAULT_TER"},
    {"CMD_SET_MAX_BACKUP_TIME", &CMD_SET_MAX_BACKUP_TIME, "SET_MAX_BACKUP_TIME(\"TRUNCATE_LOG\",2)",
     2, "SET_MAX_BACKUP_TIME(7,2)"},
    {"CMD_GET_MAX_BACKUP_TIME", &CMD_GET_MAX_BACKUP_TIME, "GET_MAX_BACKUP_TIME(\"TRUNCATE_LOG\")",
     1, "GET_MAX_BACKUP_TIME(7)"},
    {"CMD_GET_MAX_BACKUP_TIME_DEFAULT", &CMD_GET_MAX_BACKUP_TIME_DEFAULT,
     "GET_MAX_BACKUP_TIME_DEFAULT", 0, "GET_MAX_BACKUP_TIME_DEFAUL"},
    {"CMD_SET_SHUTDOWN_EXEC_TIME", &CMD_SET_SHUTDOWN_EXEC_TIME, "SET_SHUTDOWN_EXEC_TIME(1000)", 1,
     "SET_SHUTDOWN_EXEC_TIME(\"1\")"},
    {"CMD_RECORD_DATA_LOG", &CMD_RECORD_DATA_LOG, "RECORD_DATA_LOG(1000)", 1,
     "RECORD_DATA_LOG(\"1\")"},
    {"CMD_OBSERVE_UPS_STATUS", &CMD_OBSERVE_UPS_STATUS, "OBSERVE_UPS_STATUS", 0,
     "OBSERVE_UPS_STATU"},
    {"CMD_CHECK_UPS_TEST_STATUS", &CMD_CHECK_UPS_TEST_STATUS, "CHECK_UPS_TEST_STATUS(1000)", 1,
     "CHECK_UPS_TEST_STATUS(\"1\")"},
    {"CMD_SYNC_UPS_SETTING", &CMD_SYNC_UPS_SETTING, "SYNC_UPS_SETTING", 0, "SYNC_UPS_SETTIN"},
    {"CMD_GET_COMSEARCH_TYPE", &CMD_GET_COMSEARCH_TYPE, "GET_COMSEARCH_TYPE", 0,
     "GET_COMSEARCH_TYP"},
    {"CMD_SET_COMSEARCH_TYPE", &CMD_SET_COMSEARCH_TYPE, "SET_COMSEARCH_TYPE(1000)", 1,
     "SET_COMSEARCH_TYPE(\"1\")"},
    {"CMD_NAME_VYX_SHUTDOWN", &CMD_NAME_VYX_SHUTDOWN, "EXEC_VYX_SHUTDOWN", 0, "EXEC_VYX_SHUTDOW"},
    {"CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER", &CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER,
     "EXEC_VYX_SHUTDOWN_FROM_TIMER", 0, "EXEC_VYX_SHUTDOWN_FROM_TIME"},
    {"CMD_NAME_URGENCY_SHUTDOWN", &CMD_NAME_URGENCY_SHUTDOWN, "EXEC_URGENCY_SHUTDOWN", 0,
     "EXEC_URGENCY_SHUTDOW"},
    {"CMD_NAME_EXEC_UPS_OUTLET_SHUTDOWN", &CMD_NAME_EXEC_UPS_OUTLET_SHUTDOWN,
     "EXEC_UPS_OUTLET_SHUTDOWN", 0, "EXEC_UPS_OUTLET_SHUTDOW"},
    {"CMD_NAME_RECORD_DATA_LOG", &CMD_NAME_RECORD_DATA_LOG, "RECORD_DATA_LOG", 0, "RECORD_DATA_LO"},
    {"CMD_NAME_SET_SHUTDOWN_COUNT_STATUS", &CMD_NAME_SET_SHUTDOWN_COUNT_STATUS,
     "SET_SHUTDOWN_COUNT_STATUS", 0, "SET_SHUTDOWN_COUNT_STATU"},
    {"CMD_NOTIFY_UPS_CONNECT_INFO", &CMD_NOTIFY_UPS_CONNECT_INFO, "NOTIFY_UPS_CONNECT_INFO", 0,
     "NOTIFY_UPS_CONNECT_INF"},
};

// Each component's dispatch table, rows in the order the component keeps them.
struct ComponentTable
{
    // Label of the table, not necessarily its bus address: TABLE_ADDRESS translates it, and needs
    // an entry for each label used here. Two tables may share one address, as the two
    // TrayIconController tables do.
    const char *component;
    // Pointers to the same constants that SAMPLES points to. The position in this vector is the
    // row number that dispatchOrder() expects to see reported.
    std::vector<const std::string *> rows;
};

// The order within a table is part of what is tested, since a row can catch a command meant for a
// later one. Keep it equal to the component's own order when rows are added. A constant may stand
// in several tables: CMD_SAVE_EVENTLOG belongs to both UIServer and OutputLogController. The
// longest table, UPSController, has 67 rows and has to stay below the number of handlers in
// ROW_HANDLERS.
static const ComponentTable TABLES[] = {
    {"Sentrel", {&CMD_NOTIFY_SCRIPT_FINISHED, &CMD_TRUNCATE_LOG}},
    {"RetarderController", {&CMD_SET_RETARD}},
    {"TimerController",
     {&CMD_CREATE_TIMER_ACTION, &CMD_DELETE_TIMER_ACTION, &CMD_UPDATE_ACTION_DATA,
      &CMD_START_TIMER_ACTION, &CMD_STOP_TIMER_ACTION, &CMD_PAUSE_TIMER_ACTION,
      &CMD_RESUME_TIMER_ACTION, &CMD_GET_TIMER_ACTION_STATE}},
    {"ShutdownController",
     {&CMD_EXEC_VYX_SHUTDOWN, &CMD_EXEC_VYX_SHUTDOWN_FROM_TIMER, &CMD_EXEC_URGENCY_SHUTDOWN,
      &CMD_EXEC_USER_SHUTDOWN, &CMD_EXEC_SCHEDULE_SHUTDOWN, &CMD_GET_SHUTDOWN_PARAM,
      &CMD_SET_SHUTDOWN_PARAM, &CMD_GET_SHUTDOWN_OPTION, &CMD_SET_SHUTDOWN_OPTION,
      &CMD_GET_SHUTDOWN_STATUS, &CMD_EXEC_UPS_OUTLET_SHUTDOWN, &CMD_SET_SHUTDOWN_COUNT_STATUS,
      &CMD_DISTRIBUTE_EVENT}},
    {"OSController",
     {&CMD_EXEC_SHUTDOWN_VIRTUALPC, &CMD_EXEC_SHUTDOWN_OS, &CMD_EXEC_URGENCY_OS_SHUTDOWN,
      &CMD_GET_OSSHUTDOWNMODE_GRAYOUT, &CMD_GET_HYPERV_SERVICE_INSTALLED, &CMD_GET_SYSTEM_PC_INFO}},
    {"LoginController",
     {&CMD_NOTIFY_SET_TIMEOUT_VALUE, &CMD_KEEP_ALIVE, &CMD_NOTIFY_TIMEOUT,
      &CMD_GET_USER_PERMISSION_LIST, &CMD_GET_USER_PERMISSION_INFO,
      &CMD_GET_USER_PERMISSION_UI_INFO, &CMD_SET_USER_PERMISSION_INFO,
      &CMD_DELETE_USER_PERMISSION_INFO, &CMD_GET_USER_PERMISSION_LOG, &CMD_NOTIFY_UPS_CONNECT,
      &CMD_GET_UPS_CONNECTED_COUNT, &CMD_NOTIFY_SHUDOWN}},
    {"UIServer",
     {&CMD_GET_HOSTADDRESS_INFO, &CMD_GET_LOGON_TIMEOUT, &CMD_GET_UPDATEDATA_INTERVAL,
      &CMD_GET_NETWORKPORT, &CMD_SET_COM_SETTING, &CMD_GET_ADMIN_INFO, &CMD_SET_ADMIN_INFO,
      &CMD_IMPORT_SYSTEM_INFO, &CMD_EXPORT_SYSTEM_INFO, &CMD_SAVE_EVENTLOG, &CMD_SAVE_DATALOG,
      &CMD_MAKE_PDF_EVENTLOG, &CMD_MAKE_PDF_DATALOG}},
    {"OutputLogController",
     {&CMD_SAVE_EVENTLOG, &CMD_SAVE_SYSTEM_INFO, &CMD_SAVE_DATALOG, &CMD_MAKE_PDF_EVENTLOG,
      &CMD_MAKE_PDF_DATALOG, &CMD_INTERNAL_OUTPUT_EVENT_LOG,
      &CMD_INTERNAL_OUTPUT_DATA_LOG, &CMD_NOTIFY_EVENT_LOG_TERM, &CMD_NOTIFY_DATA_LOG_TERM,
      &CMD_NOTIFY_DELETE_ALL_EVENTLOG, &CMD_NOTIFY_DELETE_ALL_DATALOG}},
    {"TrayIconController",
     {&CMD_NOTIFY_UPS_STATUS_FOR_TRAYICON, &CMD_NOTIFY_SHUTDOWN_PRE_EVENT,
      &CMD_NOTIFY_SHUTDOWN_EVENT, &CMD_REQUEST_SHUTDOWN_OS_FOR_TRAYICON,
      &CMD_SCHEDULE_SHUTDOWN_WARNING, &CMD_NOTIFY_UPS_REMAIN_INFO, &CMD_DISTRIBUTE_EVENT}},
    {"TrayIconController(tray)",
     {&CMD_GET_UPS_INFO_FOR_TRAYICON, &CMD_GET_UPS_EVENT, &CMD_SET_SHUTDOWN_COUNT_STATUS,
      &CMD_GET_SHUTDOWN_COUNT_STATUS}},
    {"UPSController",
     {&CMD_GET_UPS_INFO_FOR_TRAYICON,
      &CMD_GET_UPS_EVENT,
      &CMD_GET_UPS_INFO_FOR_REMOTE_AGENT,
      &CMD_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN,
      &CMD_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN,
      &CMD_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN,
      &CMD_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN,
      &CMD_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN,
      &CMD_EXEC_UPS_OUTLET_B_SHUTDOWN,
      &CMD_EXEC_UPS_OUTLET_C_SHUTDOWN,
      &CMD_GET_UPS_LIST_FOR_UI,
      &CMD_GET_AUTO_BATTERY_TEST_FOR_UI,
      &CMD_GET_UPS_SENSITIVITY_LIST_FOR_UI,
      &CMD_GET_SELECTED_SENSITIVITY_FOR_UI,
      &CMD_GET_BATTERY_CHANGE_INFO_FOR_UI,
      &CMD_GET_AUTO_BATTERY_TEST_GRAYOUT_FOR_UI,
      &CMD_GET_SYSTEM_UPS_INFO_FOR_UI,
      &CMD_GET_SHUTDOWN_PARAM_GRAYOUT_FOR_UI,
      &CMD_GET_BATTERY_INFO_FOR_UI,
      &CMD_GET_UPS_STATUS_FOR_UI,
      &CMD_GET_UPS_STATUS_GRAPH_BORDER_FOR_UI,
      &CMD_GET_UPS_REBOOT_INFO_FOR_UI,
      &CMD_GET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI,
      &CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI,
      &CMD_GET_UPS_COLD_START_INFO_FOR_UI,
      &CMD_GET_UPS_REBOOT_GRAYOUT_FOR_UI,
      &CMD_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT_FOR_UI,
      &CMD_GET_UPS_COLD_START_GRAYOUT_FOR_UI,
      &CMD_GET_COMPORT_LIST_FOR_UI,
      &CMD_SET_UPS_BATTERY_TEST_FOR_UI,
      &CMD_SET_UPS_SENSITIVITY_FOR_UI,
      &CMD_SET_UPS_BATTERY_CHANGE_INFO_FOR_UI,
      &CMD_SET_UPS_REBOOT_INFO_FOR_UI,
      &CMD_SET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI,
      &CMD_SET_UPS_COLD_START_INFO_FOR_UI,
      &CMD_SEND_UPS_RAW_COMMAND_FOR_UI,
      &CMD_GET_AVAILABLE_PORT_FOR_UI,
      &CMD_SET_COMPORT_FOR_UI,
      &CMD_DELETE_COMPORT_FOR_UI,
      &CMD_AUTO_SEARCH_COMPORT_FOR_UI,
      &CMD_GET_ENABLED_UPS_BUZZER_FOR_UI,
      &CMD_SET_BUZZER_FOR_UI,
      &CMD_EXEC_BUZZER_TEST_FOR_UI,
      &CMD_EXEC_SELF_TEST_FOR_UI,
      &CMD_GET_SELF_TEST_RESULT_FOR_UI,
      &CMD_GET_OUTPUT_B_STATE_FOR_UI,
      &CMD_START_OUTPUT_B_CONTROL_FOR_UI,
      &CMD_STOP_OUTPUT_B_CONTROL_FOR_UI,
      &CMD_GET_OUTPUT_C_STATE_FOR_UI,
      &CMD_START_OUTPUT_C_CONTROL_FOR_UI,
      &CMD_STOP_OUTPUT_C_CONTROL_FOR_UI,
      &CMD_GET_SETTING_SYNC_PRIORITY,
      &CMD_SET_SETTING_SYNC_PRIORITY,
      &CMD_SET_DATALOG_TERM,
      &CMD_GET_DATALOG_TERM,
      &CMD_GET_DATALOG_DEFAULT_TERM,
      &CMD_SET_MAX_BACKUP_TIME,
      &CMD_GET_MAX_BACKUP_TIME,
      &CMD_GET_MAX_BACKUP_TIME_DEFAULT,
      &CMD_SET_SHUTDOWN_EXEC_TIME,
      &CMD_RECORD_DATA_LOG,
      &CMD_OBSERVE_UPS_STATUS,
      &CMD_CHECK_UPS_TEST_STATUS,
      &CMD_SYNC_UPS_SETTING,
      &CMD_GET_COMSEARCH_TYPE,
      &CMD_SET_COMSEARCH_TYPE,
      &CMD_NOTIFY_SHUDOWN}},
};

// Commands that components read by name instead of a format table.
static const std::map<std::string, std::vector<std::string>> NAMES_READ_BY = {
    {"SchedulerComponent",
     {"CHECK_ACTION", "EXEC_SCHEDULE", "WARN_SHUTDOWN", "GET_SCHEDULE_LIST", "SET_SCHEDULE",
      "GET_SCHEDULE", "ERASE_SCHEDULE", "CHECK_SCHEDULE", "SET_SCHEDULE_SHUTWARN",
      "GET_SCHEDULE_SHUTWARN", "GET_SCHEDULE_DEFAULT_SHUTWARN", "SEARCH_SCHEDULE",
      "GET_NEXT_SHUTDOWN_INFO", "NOTIFY_SHUTDOWN"}},
    {"EventLogComponent",
     {"EVENTLOG", "GET_HEADLINE_EVENTLOG", "INIT_SEARCH_EVENTLOG", "BEGIN_SEARCH_EVENTLOG",
      "BEGIN_SEARCH_EVENTLOG_ASC", "GET_SEARCH_EVENTLOG", "END_SEARCH_EVENTLOG",
      "DELETE_ALL_EVENTLOG", "SET_EVENTLOG_TERM", "GET_EVENTLOG_TERM", "GET_EVENTLOG_DEFAULT_TERM",
      "UPDATE_EVENTLOG"}},
    {"UPSController", // its data log
     {"GET_HEADLINE_DATALOG", "INIT_SEARCH_DATALOG", "BEGIN_SEARCH_DATALOG",
      "BEGIN_SEARCH_DATALOG_ASC", "GET_SEARCH_DATALOG", "GET_SEARCH_SAMPLING_DATALOG",
      "END_SEARCH_DATALOG", "DELETE_ALL_DATALOG"}},
    {"ScriptExecutionController",
     {"SET_SCRIPT_SETTING", "DELETE_SCRIPT_SETTING", "GET_SCRIPT_INFO_LIST", "GET_SCRIPT_SETTING",
      "EXEC_SCRIPT_SIMULATION", "GET_EVENT_ACTION_LIST", "GET_EVENT_ACTION", "SET_EVENT_ACTION",
      "NOTIFY_EVENT_ACTION", "EXEC_SHUTDOWN_SCRIPT", "GET_SHUTDOWN_SCRIPT_TOTAL_TIME",
      "SWAP_SCRIPT_SETTING_PRIORITY", "GET_SCRIPT_LIST", "GET_SHUTDOWN_SCRIPT_INFO_LIST",
      "GET_SCRIPT_EXEC_RESULT", "CANCEL"}},
};

// The bus address each format table belongs to.
static const std::map<std::string, std::string> TABLE_ADDRESS = {
    {"Sentrel", "Sentrel"},
    {"RetarderController", "RetarderController"},
    {"TimerController", "TimerController"},
    {"ShutdownController", "ShtdnController"},
    {"OSController", "OSController"},
    {"LoginController", "LoginController"},
    {"UIServer", "UIServerController"},
    {"OutputLogController", "OutputLogController"},
    {"TrayIconController", "TrayIconController"},
    {"TrayIconController(tray)", "TrayIconController"},
    {"UPSController", "UPSController"},
};

namespace {

// Finds the sample that belongs to a constant. dispatchOrder_data() uses it for the row tag and
// dispatchOrder() for the command text.
const Sample *sampleOf(const std::string *format)
{
    for (const Sample &sample : SAMPLES) {
        // Compares addresses, not contents, so two constants stay apart even if their texts were
        // equal. The pointers in TABLES must therefore refer to the constants themselves and not
        // to copies.
        if (sample.format == format)
            return &sample;
    }
    // Reached when a constant has no row in SAMPLES. Both callers use the result directly, so each
    // constant in TABLES has to have its sample.
    return nullptr;
}

// Parses text against format; returns the number of values, or -1.
int parseAll(const std::string &format, const std::string &text, bool *consumedAll)
{
    // Parse() takes its cursor as a pointer to plain char, so it gets a writable copy instead of
    // the constant sample text.
    std::vector<char> buffer(text.begin(), text.end());
    // The terminator marks the end of the command. It is also what the check for a completely
    // consumed text looks for.
    buffer.push_back('\0');
    // Working space for Parse(), sized by the length of the command with 64 bytes to spare. Its
    // cursor is passed by address, like the text cursor, and both buffers live only as long as
    // this call.
    std::vector<char> area(text.size() + 64);
    // The marker behind the last value takes a slot as well, so 63 values fit at most. The longest
    // sample, SET_SHUTDOWN_OPTION, needs 18 and the marker.
    parameter values[64];
    char *cursor = buffer.data();
    char *areaCursor = area.data();
    // Any result but 0 means that the text does not fit the format. *consumedAll is left untouched
    // in that case, so a caller may rely on it only after a result of 0 or more.
    if (Parse(&cursor, format.c_str(), values, &areaCursor) != 0)
        return -1;
    *consumedAll = *cursor == '\0';
    int count = 0;
    // Parse() reports no count of its own here, so the values are counted up to the PARAM_END
    // marker. For KEEP_ALIVE the marker is already in the first slot and the result is 0.
    while (values[count].type != PARAM_END)
        ++count;
    // Only the count leaves the function. The values themselves are not returned, as the buffers
    // they were parsed from end here.
    return count;
}

// Handlers that report which row of a table matched.
template <int Row> int rowHandler(message_header *, parameter *, void *context)
{
    *static_cast<int *>(context) = Row;
    // The row number travels through the context pointer and not through the return value, which
    // leaves 0 free to mean success. The context must point to an int, as it does in
    // dispatchOrder().
    return 0;
}

// Builds an array of distinct functions from a sequence of numbers. A table entry holds a bare
// handler without a row index, so each row needs a function of its own that has its number
// compiled in.
template <int... Rows>
constexpr std::array<dispatch_handler, sizeof...(Rows)>
makeHandlers(std::integer_sequence<int, Rows...>)
{
    // The pack expands once per number: for 0, 1, 2 the array holds &rowHandler<0>, &rowHandler<1>
    // and &rowHandler<2>. Element r therefore reports row r.
    return {&rowHandler<Rows>...};
}

// Created at compile time for rows 0 to 95. The number has to be raised when a component table
// grows to 96 rows; dispatchOrder() checks this before it uses the array.
constexpr auto ROW_HANDLERS = makeHandlers(std::make_integer_sequence<int, 96>());

// Tells whether a format describes the command of exactly this name, whatever arguments follow. It
// looks at the text of the format only and parses nothing.
bool formatAcceptsName(const std::string &format, const std::string &name)
{
    // compare() looks at no more than name.size() characters. A format shorter than the name
    // compares as different, so it is refused here and the index below stays within the string.
    if (format.compare(0, name.size(), name) != 0)
        return false;
    // The name has to end where the format's name ends. RECORD_DATA_LOG is accepted in front of a
    // bracket, while GET_MAX_BACKUP_TIME is not accepted by a format that goes on with _DEFAULT,
    // because the next character is an underscore.
    return format.size() == name.size() || format[name.size()] == '(';
}

} // namespace

// Qt Test calls each function ending in _data once before the test of the same name, then runs
// that test for every row. The class has no fields, so nothing is carried from one row to the next
// except through the constant tables.
class tst_SharedConstants : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void replyWords();
    void formats_data();
    void formats();
    void dispatchOrder_data();
    void dispatchOrder();
    void transferRoutes_data();
    // Has the same name as the free function that returns the route table and hides it inside the
    // class. The calls below therefore need the leading :: to reach the table.
    void transferRoutes();
    void transferNamesAreDistinct();
};

// Pins the text of each address constant. The literals are written out on purpose: comparing with
// another constant would not notice if both changed together.
void tst_SharedConstants::addresses_data()
{
    QTest::addColumn<std::string>("constant");
    // The expected literals are wrapped in std::string because the type of each streamed value has
    // to equal the type of its column.
    QTest::addColumn<std::string>("address");
    // Four addresses differ from the class that registers them.
    QTest::newRow("service") << ADDR_KEY_SENTREL << std::string("Sentrel");
    // The shortened spelling is the real address. TABLE_ADDRESS maps the ShutdownController table
    // to this same text, and the route table is compared against it too.
    QTest::newRow("shutdown") << ADDR_KEY_SHUTDOWN_CTRL << std::string("ShtdnController");
    QTest::newRow("os") << ADDR_KEY_OS_CTRL << std::string("OSController");
    QTest::newRow("retarder") << ADDR_KEY_RETARDER_CTRL << std::string("RetarderController");
    // Another address that is not the table's label: the table is called UIServer, the address
    // UIServerController.
    QTest::newRow("uiserver") << ADDR_KEY_UISERVER_CTRL << std::string("UIServerController");
    QTest::newRow("login") << ADDR_KEY_LOGIN_CTRL << std::string("LoginController");
    QTest::newRow("timer") << ADDR_KEY_TIMER_CTRL << std::string("TimerController");
    QTest::newRow("ups") << ADDR_KEY_UPS_CTRL << std::string("UPSController");
    // This address has no format table in TABLES and no entry in NAMES_READ_BY. A route that named
    // it as its server would therefore fail in transferRoutes().
    QTest::newRow("remote") << ADDR_KEY_REMOTE_AGENT_CTRL << std::string("RemoteAgentController");
    // The scheduler, script and event log addresses have no format table here. They are also the
    // keys under which NAMES_READ_BY lists the commands those components read by name.
    QTest::newRow("scheduler") << ADDR_KEY_SCHEDULER_CTRL << std::string("SchedulerComponent");
    // One address for two format tables, the second labelled TrayIconController(tray).
    // transferRoutes() accepts a command found in either.
    QTest::newRow("tray") << ADDR_KEY_TRAY_ICON_CTRL << std::string("TrayIconController");
    QTest::newRow("script") << ADDR_KEY_SCRIPT_EXECUTION_CTRL
                            << std::string("ScriptExecutionController");
    QTest::newRow("eventlog") << ADDR_KEY_EVENT_LOG << std::string("EventLogComponent");
    QTest::newRow("outputlog") << ADDR_KEY_OUTPUT_LOG << std::string("OutputLogController");
}

// Compares the complete text, so a difference in case or a single extra character fails the row.
void tst_SharedConstants::addresses()
{
    QFETCH(std::string, constant);
    QFETCH(std::string, address);
    QCOMPARE(constant, address);
}

void tst_SharedConstants::replyWords()
{
    // Pairs each reply constant with its literal text. STATE_IS_LOGOUT and STATE_IS_SHUTDOWN are
    // complete replies without a result code in braces, which is why their exact spelling matters.
    const std::vector<std::pair<std::string, std::string>> words = {
        {STR_RESPONCE_SUCCESS, "SUCCESSFUL"},
        {STR_RESPONCE_FAIL, "FAILED"},
        {STR_RESPONCE_ACK, "ACK"},
        {RESPONSE_STATE_LOGOUT, "STATE_IS_LOGOUT"},
        {RESPONSE_STATE_SHUTDOWN, "STATE_IS_SHUTDOWN"},
        {RESPONSE_ALREADY_LOGON, "ALREADY_LOGON"},
        {RESPONSE_LOGON_FAIL, "LOGON_FAIL"}};
    for (const auto &word : words)
        QCOMPARE(word.first, word.second);
    // Whole-reply comparison: a trailing blank or a RES_ reply is another word.
    QVERIFY(STR_RESPONCE_SUCCESS != std::string("SUCCESSFUL "));
    // Guards against a constant written in the RES_ form. A receiver that compares the whole reply
    // would take SUCCESSFUL and RES_SUCCESSFUL{0} for two different answers.
    QVERIFY(STR_RESPONCE_SUCCESS != std::string("RES_SUCCESSFUL{0}"));
}

// Turns each row of SAMPLES into one test row, so a new constant is covered as soon as its sample
// is added.
void tst_SharedConstants::formats_data()
{
    QTest::addColumn<std::string>("format");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("values");
    QTest::addColumn<std::string>("mistyped");
    // The constant is dereferenced here, while the program is running and the strings have been
    // constructed. The columns hold copies, so the test itself no longer needs SAMPLES.
    for (const Sample &sample : SAMPLES)
        QTest::newRow(sample.label) << *sample.format << std::string(sample.text) << sample.values
                                    << std::string(sample.mistyped);
}

// Checks one format in both directions: it has to accept its own command with the right number of
// values and refuse the mistyped one.
void tst_SharedConstants::formats()
{
    QFETCH(std::string, format);
    QFETCH(std::string, text);
    QFETCH(int, values);
    QFETCH(std::string, mistyped);

    // Starts as false, so a parse that fails and does not write the flag cannot look like a
    // completely read command.
    bool consumedAll = false;
    QCOMPARE(parseAll(format, text, &consumedAll), values);
    // A successful parse alone is not enough. A format that stops early, for example one lacking
    // its last argument, could succeed on the beginning of the text; the cursor must have reached
    // the terminator.
    QVERIFY2(consumedAll, "the format describes only the beginning of the command");
    // Keeps the samples within the limit set for dispatched commands. The array in parseAll() is a
    // separate buffer with its own size, so passing there would not prove this.
    QVERIFY(values <= DISPATCH_MAX_VALUES);
    // Only the result counts here. The flag still holds the value of the first call, because a
    // failed parse does not write it.
    QCOMPARE(parseAll(format, mistyped, &consumedAll), -1);
}

// Makes one row for each entry of each component table. Only the two indices are passed on; the
// test looks the table up again, so no column type for pointers is needed.
void tst_SharedConstants::dispatchOrder_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    for (int t = 0; t < int(std::size(TABLES)); ++t) {
        for (int r = 0; r < int(TABLES[t].rows.size()); ++r) {
            // Needed here only for the label. The lookup goes by the address stored in the table.
            const Sample *sample = sampleOf(TABLES[t].rows[r]);
            // The component is part of the tag because a constant can occur in several tables.
            // CMD_DISTRIBUTE_EVENT, for example, gives one row for ShutdownController and one for
            // TrayIconController.
            QTest::newRow(qPrintable(QString("%1 %2").arg(TABLES[t].component, sample->label)))
                << t << r;
        }
    }
}

// A component's command reaches the row written for it, never an earlier row
// whose argument-less format happens to begin the command.
void tst_SharedConstants::dispatchOrder()
{
    QFETCH(int, table);
    QFETCH(int, row);
    const ComponentTable &component = TABLES[table];
    // There must be a handler for each row before ROW_HANDLERS is indexed below. The check is
    // strict, so a table with exactly 96 rows is refused as well.
    QVERIFY(component.rows.size() < ROW_HANDLERS.size());

    // Rebuilds the component's table with the same formats in the same order, but with handlers
    // that do nothing except report their row. No component code runs.
    std::vector<dispatch_table_elem> rows;
    // The format pointers refer to the text inside the constants, which outlive this vector, so no
    // copies have to be kept.
    for (size_t r = 0; r < component.rows.size(); ++r)
        rows.push_back({component.rows[r]->c_str(), ROW_HANDLERS[r]});
    // The row of null pointers marks the end of the table. Dispatch() is given no length, so it
    // could not tell where to stop without it.
    rows.push_back({nullptr, nullptr});

    std::vector<char> text;
    // The sample is copied and then placed in a writable, terminated buffer, because Dispatch()
    // takes a cursor to plain char just as Parse() does.
    const std::string sample = sampleOf(component.rows[row])->text;
    text.assign(sample.begin(), sample.end());
    text.push_back('\0');
    char *cursor = text.data();
    // Not a valid row number. If no handler ran, the comparison at the end would show -1 instead
    // of passing by chance for row 0.
    int matched = -1;
    // The address of matched goes in as the context and comes back to the handler, which writes
    // its row there. The handlers ignore the message header, so a null pointer will do.
    QCOMPARE(Dispatch(rows.data(), nullptr, &cursor, &matched), 0);
    // For EXEC_VYX_SHUTDOWN_FROM_TIMER(1000,2) in the ShutdownController table the answer must be
    // 1. A 0 would mean that the row for EXEC_VYX_SHUTDOWN in front of it had caught the command.
    QCOMPARE(matched, row);
}

// Makes one row per pair of command and serving component, so a command served by two components
// is checked at both. The form of each route is checked on the way.
void tst_SharedConstants::transferRoutes_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("server");
    // Pins the size of the route table. Adding or removing a route requires this number to be
    // changed too, which keeps a lost entry from going unnoticed.
    QCOMPARE(int(::transferRoutes().size()), 118);
    for (const TransferRoute &route : ::transferRoutes()) {
        // The form is two bracketed %s fields followed by the name, so LOGIN_AGENT has the form
        // [%s][%s]LOGIN_AGENT. A name changed in only one of the two places fails here.
        QCOMPARE(route.form, "[%s][%s]" + route.name);
        // A route with an empty servedBy produces no row and is not tested by transferRoutes().
        // That holds for LOGIN_AGENT and LOGOUT_AGENT, whose empty lists are checked in
        // transferNamesAreDistinct().
        for (const std::string &server : route.servedBy)
            QTest::newRow(qPrintable(QString::fromStdString(route.name + " at " + server)))
                << route.name << server;
    }
}

// Every component the route table names really serves the command: one of
// its formats is that command, or it reads that name itself.
void tst_SharedConstants::transferRoutes()
{
    QFETCH(std::string, name);
    QFETCH(std::string, server);
    // Set by the first match and not reset afterwards: once it is true, the || in the loops below
    // skips the remaining comparisons.
    bool served = false;
    for (const ComponentTable &table : TABLES) {
        // The route gives a bus address while the table has a label, so the label is translated
        // first: ShtdnController selects the table labelled ShutdownController. at() throws for a
        // label without an address, so each new table needs its entry in TABLE_ADDRESS.
        if (TABLE_ADDRESS.at(table.component) != server)
            continue;
        // Only the name is compared, not the arguments, because a route holds no sample of its
        // arguments. Whether the format accepts them is the business of formats().
        for (const std::string *format : table.rows)
            served = served || formatAcceptsName(*format, name);
    }
    // This map is keyed by the bus address itself, so no translation is needed. UPSController is
    // found both ways: through its format table and, for the data log commands, through this list.
    const auto byName = NAMES_READ_BY.find(server);
    // A component such as OSController works only from its format table and has no entry here.
    // That is no error; the result of the first loop stands.
    if (byName != NAMES_READ_BY.end()) {
        // These names have to match completely, since the list holds bare names without brackets
        // or arguments.
        for (const std::string &known : byName->second)
            served = served || known == name;
    }
    // The tag of the failing row gives the command and the component, so the message does not need
    // to repeat them.
    QVERIFY2(served, "the named component does not serve this command");
}

// A route is looked up by name, so two routes with one name could not be told apart. The test also
// pins the two login commands, which have no serving component.
void tst_SharedConstants::transferNamesAreDistinct()
{
    const auto &routes = ::transferRoutes();
    for (size_t i = 0; i < routes.size(); ++i) {
        // Runs over the full range instead of starting behind i, so each pair is compared twice.
        // With 118 routes that is 118 * 117 = 13806 comparisons.
        for (size_t j = 0; j < routes.size(); ++j) {
            if (i != j)
                QVERIFY2(routes[i].name != routes[j].name, routes[i].name.c_str());
        }
        // The login controller's own rows must not catch another transfer.
        if (routes[i].name != "LOGIN_AGENT")
            QVERIFY(routes[i].name.rfind("LOGIN_AGENT", 0) != 0);
        // rfind() with position 0 can match only at the start, so a result of 0 means that the
        // name begins with this word. A route called LOGOUT_AGENT_ALL, for example, would fail
        // here. The command itself is left out, as it naturally begins with its own name.
        if (routes[i].name != "LOGOUT_AGENT")
            QVERIFY(routes[i].name.rfind("LOGOUT_AGENT", 0) != 0);
    }
    // Both commands have to be present in the route table, because the result of the lookup is
    // used directly. An empty list means that no component is named as their server.
    QVERIFY(findTransferRoute("LOGIN_AGENT")->servedBy.empty());
    QVERIFY(findTransferRoute("LOGOUT_AGENT")->servedBy.empty());
}

// The tests need neither an event loop nor an application object, so main() creates none. The moc
// file has to be included behind the class because it is declared in this source file.
QTEST_APPLESS_MAIN(tst_SharedConstants)
#include "tst_sharedconstants.moc"
