/*
 * Holds the texts from which requests and replies are put together, as string constants without
 * any logic. A console request fills a transfer form with a destination and an inner command; the
 * inner command follows the format that has the same command name, with its arguments in brackets.
 * Timer actions instead take a bare command name and the argument text separately. One command
 * name can therefore stand in several constants, and these must be changed together. Compare the
 * constants by content and not by address, as the same constant is a different object in each
 * unit.
 */
#pragma once

// Vocabulary that the agent's components and the console share: component
// addresses, fixed reply words, bus command formats and bare command names,
// and the console transfer forms. The agent and the console compile this
// header unchanged. Every unit gets its own copy of each constant, built
// before anything else in that unit, so dispatch tables of any unit may point
// at the texts. What travels on the bus is the value, never the name.

#include <string>

// Component addresses: the exact text a component registers under on the bus.
const std::string ADDR_KEY_SENTREL = "Sentrel";
// The data log's day files in the data directory: this name + MMDD.
const std::string DATA_LOG_STORE_NAME = "datalog";
// The value is shortened to ShtdnController, unlike the constant's name. Use the constant for the
// address: a spelling derived from its name does not match.
const std::string ADDR_KEY_SHUTDOWN_CTRL = "ShtdnController";
const std::string ADDR_KEY_OS_CTRL = "OSController";
const std::string ADDR_KEY_RETARDER_CTRL = "RetarderController";
const std::string ADDR_KEY_UISERVER_CTRL = "UIServerController";
const std::string ADDR_KEY_LOGIN_CTRL = "LoginController";
const std::string ADDR_KEY_TIMER_CTRL = "TimerController";
const std::string ADDR_KEY_UPS_CTRL = "UPSController";
const std::string ADDR_KEY_REMOTE_AGENT_CTRL = "RemoteAgentController";
// This address ends in Component, as does the event log's, while their neighbours end in
// Controller, so an address cannot be worked out from the name of its constant.
const std::string ADDR_KEY_SCHEDULER_CTRL = "SchedulerComponent";
const std::string ADDR_KEY_TRAY_ICON_CTRL = "TrayIconController";
const std::string ADDR_KEY_SCRIPT_EXECUTION_CTRL = "ScriptExecutionController";
const std::string ADDR_KEY_EVENT_LOG = "EventLogComponent";
const std::string ADDR_KEY_OUTPUT_LOG = "OutputLogController";

// Fixed reply words, compared as whole replies.
const std::string STR_RESPONCE_SUCCESS = "SUCCESSFUL";
// The value is FAILED, while RESPONSE_LOGON_FAIL below holds LOGON_FAIL. Because replies are
// compared whole, a test against one of them does not catch the other.
const std::string STR_RESPONCE_FAIL = "FAILED";
const std::string STR_RESPONCE_ACK = "ACK";
// This value and the next begin with STATE_IS_, which their constants' names leave out.
const std::string RESPONSE_STATE_LOGOUT = "STATE_IS_LOGOUT";
const std::string RESPONSE_STATE_SHUTDOWN = "STATE_IS_SHUTDOWN";
const std::string RESPONSE_ALREADY_LOGON = "ALREADY_LOGON";
const std::string RESPONSE_LOGON_FAIL = "LOGON_FAIL";
// An agent search was started; its reply follows later.
const std::string RES_SEARCH_AGENT_PENDING = "RES_SEARCH_AGENT_PENDING";

// The service object (matched with Parse, the bare names as formats).
const std::string CMD_NOTIFY_SCRIPT_FINISHED = "NOTIFY_SCRIPT_FINISHED";
// A format without brackets takes no arguments, so the command text is the name alone.
const std::string CMD_TRUNCATE_LOG = "TRUNCATE_LOG";

// Delayed delivery: target address, delay in ms, command text.
const std::string CMD_SET_RETARD = "SET_RETARD(%i,%n,%s)";

// Timer service: owner address, wait in ms, command name, argument text; or an action handle.
const std::string CMD_CREATE_TIMER_ACTION = "CREATE_TIMER_ACTION(%i,%n,%s,%s)";
// The one number is the action handle, as in the start, stop, pause, resume and state commands
// below.
const std::string CMD_DELETE_TIMER_ACTION = "DELETE_TIMER_ACTION(%n)";
// The handle comes first, then the same four arguments in the same order as in
// CREATE_TIMER_ACTION: address, wait, command name, argument text. The two %n are thus different
// things: the first is the handle, the second the wait in ms.
const std::string CMD_UPDATE_ACTION_DATA = "UPDATE_ACTION_DATA(%n,%i,%n,%s,%s)";
const std::string CMD_START_TIMER_ACTION = "START_TIMER_ACTION(%n)";
const std::string CMD_STOP_TIMER_ACTION = "STOP_TIMER_ACTION(%n)";
const std::string CMD_PAUSE_TIMER_ACTION = "PAUSE_TIMER_ACTION(%n)";
const std::string CMD_RESUME_TIMER_ACTION = "RESUME_TIMER_ACTION(%n)";
const std::string CMD_GET_TIMER_ACTION_STATE = "GET_TIMER_ACTION_STATE(%n)";

// Shutdown controller.
const std::string CMD_EXEC_VYX_SHUTDOWN = "EXEC_VYX_SHUTDOWN(%n,%n)";
// EXEC_VYX_SHUTDOWN is the beginning of this name and both take two numbers. Only a comparison of
// the whole name, up to the bracket, tells the two commands apart.
const std::string CMD_EXEC_VYX_SHUTDOWN_FROM_TIMER = "EXEC_VYX_SHUTDOWN_FROM_TIMER(%n,%n)";
// Not to be confused with EXEC_URGENCY_OS_SHUTDOWN of the OS controller, which takes no arguments
// where this one takes two numbers.
const std::string CMD_EXEC_URGENCY_SHUTDOWN = "EXEC_URGENCY_SHUTDOWN(%n,%n)";
const std::string CMD_EXEC_USER_SHUTDOWN = "EXEC_USER_SHUTDOWN(%n)";
const std::string CMD_EXEC_SCHEDULE_SHUTDOWN = "EXEC_SCHEDULE_SHUTDOWN(%n,%n)";
// Needs a number, whereas GET_SHUTDOWN_OPTION further down is sent bare, although the two belong
// to similar pairs of get and set commands.
const std::string CMD_GET_SHUTDOWN_PARAM = "GET_SHUTDOWN_PARAM(%n)";
// Numbers first and one text at the very end. Arguments are told apart by position alone, so a new
// one changes the format for the sender and the receiver at once.
const std::string CMD_SET_SHUTDOWN_PARAM =
    "SET_SHUTDOWN_PARAM(%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%s)";
const std::string CMD_GET_SHUTDOWN_OPTION = "GET_SHUTDOWN_OPTION";
const std::string CMD_SET_SHUTDOWN_OPTION =
    "SET_SHUTDOWN_OPTION(%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n,%n)";
// The empty brackets are part of the value. CMD_GET_SHUTDOWN_COUNT_STATUS, in the tray bridge's
// group, holds the same name without them, so the two strings are not equal and cannot be swapped
// in a plain comparison.
const std::string CMD_GET_SHUTDOWN_STATUS = "GET_SHUTDOWN_COUNT_STATUS()";
const std::string CMD_EXEC_UPS_OUTLET_SHUTDOWN = "EXEC_UPS_OUTLET_SHUTDOWN(%n,%n)";
const std::string CMD_SET_SHUTDOWN_COUNT_STATUS = "SET_SHUTDOWN_COUNT_STATUS(%n)";
// The tray controller serves this command too, so a change to its arguments concerns both
// receivers.
const std::string CMD_DISTRIBUTE_EVENT = "DISTRIBUTE_EVENT(%n,%s)";

// OS controller.
const std::string CMD_EXEC_SHUTDOWN_VIRTUALPC = "EXEC_SHUTDOWN_VIRTUALPC(%n)";
const std::string CMD_EXEC_SHUTDOWN_OS = "EXEC_SHUTDOWN_OS(%n)";
const std::string CMD_EXEC_URGENCY_OS_SHUTDOWN = "EXEC_URGENCY_OS_SHUTDOWN";
const std::string CMD_GET_OSSHUTDOWNMODE_GRAYOUT = "GET_OSSHUTDOWNMODE_GRAYOUT";
const std::string CMD_GET_HYPERV_SERVICE_INSTALLED = "GET_HYPERV_SERVICE_INSTALLED";
const std::string CMD_GET_SYSTEM_PC_INFO = "GET_SYSTEM_PC_INFO(%s)";

// Login controller (plain rows of its state tables).
const std::string CMD_NOTIFY_SET_TIMEOUT_VALUE = "NOTIFY_SET_TIMEOUT_VALUE(%n)";
const std::string CMD_KEEP_ALIVE = "KEEP_ALIVE";
const std::string CMD_NOTIFY_TIMEOUT = "NOTIFY_TIMEOUT(%n,%n)";
const std::string CMD_GET_USER_PERMISSION_LIST = "GET_USER_PERMISSION_LIST";
// This lookup takes a number, while GET_USER_PERMISSION_UI_INFO on the next line takes a text. The
// delete command below also goes by number.
const std::string CMD_GET_USER_PERMISSION_INFO = "GET_USER_PERMISSION_INFO(%n)";
const std::string CMD_GET_USER_PERMISSION_UI_INFO = "GET_USER_PERMISSION_UI_INFO(%s)";
// Number, text, text, number, text: the second number sits between texts, so the arguments cannot
// be grouped by kind.
const std::string CMD_SET_USER_PERMISSION_INFO = "SET_USER_PERMISSION_INFO(%n,%s,%s,%n,%s)";
const std::string CMD_DELETE_USER_PERMISSION_INFO = "DELETE_USER_PERMISSION_INFO(%n)";
const std::string CMD_GET_USER_PERMISSION_LOG = "GET_USER_PERMISSION_LOG";
// The constant's name lacks the INFO that its value has. CMD_NOTIFY_UPS_CONNECT_INFO at the end of
// the file is the bare name of this same command; used here by mistake, it would lose the %n
// argument.
const std::string CMD_NOTIFY_UPS_CONNECT = "NOTIFY_UPS_CONNECT_INFO(%n)";
const std::string CMD_GET_UPS_CONNECTED_COUNT = "GET_UPS_CONNECTED_COUNT";
// The constant's name lacks a T, but the value is spelled NOTIFY_SHUTDOWN. A search for the text
// on the bus therefore does not lead to the uses of the constant.
const std::string CMD_NOTIFY_SHUDOWN = "NOTIFY_SHUTDOWN(%n)";
// Not a table row: the inner command of the login transfer.
const std::string CMD_EXEC_LOGIN_AUTHENTICATION = "LOGIN_AGENT(%s,%s)";

// Console transfer forms: "[destination][inner command]" and the command name.
const std::string CMD_TRANSFER_LOGIN_AUTHENTICATION = "[%s][%s]LOGIN_AGENT";
// The command name after the brackets carries no arguments; those stand in the inner command. With
// destination D and inner command KEEP_ALIVE, the keep-alive form becomes
// "[D][KEEP_ALIVE]KEEP_ALIVE", and for a command with arguments only the bracketed part grows.
const std::string CMD_TRANSFER_LOGOUT = "[%s][%s]LOGOUT_AGENT";
// The constant speaks of a login, but the text names EXEC_USER_SHUTDOWN, whose inner format is
// CMD_EXEC_USER_SHUTDOWN with one number.
const std::string CMD_TRANSFER_LOGIN_USER_SHUTDOWN = "[%s][%s]EXEC_USER_SHUTDOWN";
const std::string CMD_TRANSFER_GET_SHUTDOWN_PARAM = "[%s][%s]GET_SHUTDOWN_PARAM";
// When the settings cannot be written to disk, this command and SET_SHUTDOWN_OPTION answer -1 and
// not RefusalCodes::NOT_SAVED, so the console cannot tell that reason from a general failure.
const std::string CMD_TRANSFER_SET_SHUTDOWN_PARAM = "[%s][%s]SET_SHUTDOWN_PARAM";
const std::string CMD_TRANSFER_GET_SHUTDOWN_OPTION = "[%s][%s]GET_SHUTDOWN_OPTION";
const std::string CMD_TRANSFER_SET_SHUTDOWN_OPTION = "[%s][%s]SET_SHUTDOWN_OPTION";
const std::string CMD_TRANSFER_GET_COMPORT_LIST = "[%s][%s]GET_COMPORT_LIST";
const std::string CMD_TRANSFER_GET_NETWORKPORT = "[%s][%s]GET_NETWORKPORT";
const std::string CMD_TRANSFER_GET_UPDATEDATA_INTERVAL = "[%s][%s]GET_UPDATEDATA_INTERVAL";
const std::string CMD_TRANSFER_GET_LOGON_TIMEOUT = "[%s][%s]GET_LOGON_TIMEOUT";
const std::string CMD_TRANSFER_GET_AVAILABLE_PORT = "[%s][%s]GET_AVAILABLE_PORT";
// SET_COM_SETTING and SET_COMPORT are two commands: the first takes five numbers and is listed
// under the UI server, the second takes one text and is listed under the UPS controller.
const std::string CMD_TRANSFER_SET_COM_SETTING = "[%s][%s]SET_COM_SETTING";
const std::string CMD_TRANSFER_SET_COMPORT = "[%s][%s]SET_COMPORT";
const std::string CMD_TRANSFER_DELETE_COMPORT = "[%s][%s]DELETE_COMPORT";
// The value says AUTO_SEARCH_PORT, without the COM of the constant's name;
// CMD_AUTO_SEARCH_COMPORT_FOR_UI has the same spelling, so the two agree.
const std::string CMD_TRANSFER_AUTO_SEARCH_COMPORT = "[%s][%s]AUTO_SEARCH_PORT";
const std::string CMD_TRANSFER_GET_SCHEDULE_LIST = "[%s][%s]GET_SCHEDULE_LIST";
// GET_SCHEDULE is also the beginning of GET_SCHEDULE_LIST and GET_SCHEDULE_SHUTWARN. The name
// after the brackets has to be compared to its end; the same holds for GET_EVENT_ACTION,
// GET_UPS_STATUS and the names that have a _GRAYOUT partner.
const std::string CMD_TRANSFER_GET_SCHEDULE = "[%s][%s]GET_SCHEDULE";
const std::string CMD_TRANSFER_CHECK_SCHEDULE = "[%s][%s]CHECK_SCHEDULE";
// Answers -5 when the settings cannot be saved. The same number is
// RefusalCodes::TERM_OUT_OF_RANGE, so a reply code can be read only together with the command it
// answers.
const std::string CMD_TRANSFER_SET_SCHEDULE = "[%s][%s]SET_SCHEDULE";
// Answers -1 for settings that could not be saved, unlike SET_SCHEDULE with its -5.
const std::string CMD_TRANSFER_ERASE_SCHEDULE = "[%s][%s]ERASE_SCHEDULE";
const std::string CMD_TRANSFER_SEARCH_SCHEDULE = "[%s][%s]SEARCH_SCHEDULE";
const std::string CMD_TRANSFER_GET_SCHEDULE_SHUTWARN = "[%s][%s]GET_SCHEDULE_SHUTWARN";
const std::string CMD_TRANSFER_GET_SCHEDULE_DEFAULT_SHUTWARN =
    "[%s][%s]GET_SCHEDULE_DEFAULT_SHUTWARN";
const std::string CMD_TRANSFER_SET_SCHEDULE_SHUTWARN = "[%s][%s]SET_SCHEDULE_SHUTWARN";
const std::string CMD_TRANSFER_GET_USER_PERMISSION_LIST = "[%s][%s]GET_USER_PERMISSION_LIST";
const std::string CMD_TRANSFER_GET_USER_PERMISSION_INFO = "[%s][%s]GET_USER_PERMISSION_INFO";
const std::string CMD_TRANSFER_GET_USER_PERMISSION_UI_INFO = "[%s][%s]GET_USER_PERMISSION_UI_INFO";
const std::string CMD_TRANSFER_SET_USER_PERMISSION_INFO = "[%s][%s]SET_USER_PERMISSION_INFO";
const std::string CMD_TRANSFER_DELETE_USER_PERMISSION_INFO = "[%s][%s]DELETE_USER_PERMISSION_INFO";
const std::string CMD_TRANSFER_GET_USER_PERMISSION_LOG = "[%s][%s]GET_USER_PERMISSION_LOG";
const std::string CMD_TRANSFER_GET_EVENT_ACTION_LIST = "[%s][%s]GET_EVENT_ACTION_LIST";
const std::string CMD_TRANSFER_GET_EVENT_ACTION = "[%s][%s]GET_EVENT_ACTION";
const std::string CMD_TRANSFER_SET_EVENT_ACTION = "[%s][%s]SET_EVENT_ACTION";
const std::string CMD_TRANSFER_GET_UPS_LIST = "[%s][%s]GET_UPS_LIST";
const std::string CMD_TRANSFER_SEND_UPS_RAW_COMMAND = "[%s][%s]SEND_UPS_RAW_COMMAND";
const std::string CMD_TRANSFER_GET_AUTO_BATTERY_TEST = "[%s][%s]GET_AUTO_BATTERY_TEST";
const std::string CMD_TRANSFER_GET_BATTERY_CHANGE_INFO = "[%s][%s]GET_BATTERY_CHANGE_INFO";
const std::string CMD_TRANSFER_GET_SELECTED_SENSITIVITY = "[%s][%s]GET_SELECTED_SENSITIVITY";
const std::string CMD_TRANSFER_GET_UPS_SENSITIVITY_LIST = "[%s][%s]GET_UPS_SENSITIVITY_LIST";
// The set commands here do not mirror the get commands. GET_BATTERY_CHANGE_INFO pairs with
// SET_UPS_BATTERY_CHANGE_INFO, GET_AUTO_BATTERY_TEST with SET_UPS_BATTERY_TEST and
// GET_SELECTED_SENSITIVITY with SET_UPS_SENSITIVITY, so replacing GET by SET gives a name that
// does not exist.
const std::string CMD_TRANSFER_SET_UPS_BATTERY_CHANGE_INFO = "[%s][%s]SET_UPS_BATTERY_CHANGE_INFO";
const std::string CMD_TRANSFER_SET_UPS_BATTERY_TEST = "[%s][%s]SET_UPS_BATTERY_TEST";
const std::string CMD_TRANSFER_SET_UPS_SENSITIVITY = "[%s][%s]SET_UPS_SENSITIVITY";
const std::string CMD_TRANSFER_GET_AUTO_BATTERY_TEST_GRAYOUT =
    "[%s][%s]GET_AUTO_BATTERY_TEST_GRAYOUT";
const std::string CMD_TRANSFER_GET_ADMIN_INFO = "[%s][%s]GET_ADMIN_INFO";
const std::string CMD_TRANSFER_SET_ADMIN_INFO = "[%s][%s]SET_ADMIN_INFO";
const std::string CMD_TRANSFER_GET_SYSTEM_PC_INFO = "[%s][%s]GET_SYSTEM_PC_INFO";
const std::string CMD_TRANSFER_GET_SYSTEM_UPS_INFO = "[%s][%s]GET_SYSTEM_UPS_INFO";
const std::string CMD_TRANSFER_GET_SHUTDOWN_PARAM_GRAYOUT = "[%s][%s]GET_SHUTDOWN_PARAM_GRAYOUT";
const std::string CMD_TRANSFER_GET_OSSHUTDOWNMODE_GRAYOUT = "[%s][%s]GET_OSSHUTDOWNMODE_GRAYOUT";
const std::string CMD_TRANSFER_GET_HYPERV_SERVICE_INSTALLED =
    "[%s][%s]GET_HYPERV_SERVICE_INSTALLED";
const std::string CMD_TRANSFER_GET_SETTING_SYNC_PRIORITY = "[%s][%s]GET_SETTING_SYNC_PRIORITY";
const std::string CMD_TRANSFER_SET_SETTING_SYNC_PRIORITY = "[%s][%s]SET_SETTING_SYNC_PRIORITY";
const std::string CMD_TRANSFER_GET_ENABLED_UPS_BUZZER = "[%s][%s]GET_ENABLED_UPS_BUZZER";
// Another uneven pair: the state is read with GET_ENABLED_UPS_BUZZER but set with SET_BUZZER.
const std::string CMD_TRANSFER_SET_BUZZER = "[%s][%s]SET_BUZZER";
const std::string CMD_TRANSFER_EXEC_BUZZER_TEST = "[%s][%s]EXEC_BUZZER_TEST";
// The B and C forms differ in that one letter, in the constant and in the value; a copied line
// needs both changed. Their inner formats each take one text.
const std::string CMD_TRANSFER_GET_OUTPUT_B_STATE = "[%s][%s]GET_OUTPUT_B_STATE";
const std::string CMD_TRANSFER_START_OUTPUT_B_CONTROL = "[%s][%s]START_OUTPUT_B_CONTROL";
const std::string CMD_TRANSFER_STOP_OUTPUT_B_CONTROL = "[%s][%s]STOP_OUTPUT_B_CONTROL";
const std::string CMD_TRANSFER_GET_OUTPUT_C_STATE = "[%s][%s]GET_OUTPUT_C_STATE";
const std::string CMD_TRANSFER_START_OUTPUT_C_CONTROL = "[%s][%s]START_OUTPUT_C_CONTROL";
const std::string CMD_TRANSFER_STOP_OUTPUT_C_CONTROL = "[%s][%s]STOP_OUTPUT_C_CONTROL";
const std::string CMD_TRANSFER_SAVE_SYSTEM_INFO = "[%s][%s]SAVE_SYSTEM_INFO";
// Import and export have bare inner commands, while SAVE_SYSTEM_INFO above takes two texts.
const std::string CMD_TRANSFER_IMPORT_SYSTEM_INFO = "[%s][%s]IMPORT_SYSTEM_INFO";
const std::string CMD_TRANSFER_EXPORT_SYSTEM_INFO = "[%s][%s]EXPORT_SYSTEM_INFO";
const std::string CMD_TRANSFER_GET_BATTERY_INFO = "[%s][%s]GET_BATTERY_INFO";
const std::string CMD_TRANSFER_GET_NEXT_SHUTDOWN_INFO = "[%s][%s]GET_NEXT_SHUTDOWN_INFO";
const std::string CMD_TRANSFER_GET_UPS_STATUS_GRAPH_BORDER = "[%s][%s]GET_UPS_STATUS_GRAPH_BORDER";
const std::string CMD_TRANSFER_GET_UPS_STATUS = "[%s][%s]GET_UPS_STATUS";
const std::string CMD_TRANSFER_GET_HEADLINE_EVENTLOG = "[%s][%s]GET_HEADLINE_EVENTLOG";
const std::string CMD_TRANSFER_GET_SCRIPT_INFO_LIST = "[%s][%s]GET_SCRIPT_INFO_LIST";
// Two letters are swapped in the constant's name only; the text that travels has SHUTDOWN spelled
// in full.
const std::string CMD_TRANSFER_GET_SHUTDONW_SCRIPT_INFO_LIST =
    "[%s][%s]GET_SHUTDOWN_SCRIPT_INFO_LIST";
const std::string CMD_TRANSFER_GET_SCRIPT_LIST = "[%s][%s]GET_SCRIPT_LIST";
const std::string CMD_TRANSFER_GET_SCRIPT_SETTING = "[%s][%s]GET_SCRIPT_SETTING";
const std::string CMD_TRANSFER_SET_SCRIPT_SETTING = "[%s][%s]SET_SCRIPT_SETTING";
const std::string CMD_TRANSFER_EXEC_SCRIPT_SIMULATION = "[%s][%s]EXEC_SCRIPT_SIMULATION";
const std::string CMD_TRANSFER_DELETE_SCRIPT_SETTING = "[%s][%s]DELETE_SCRIPT_SETTING";
const std::string CMD_TRANSFER_SWAP_SCRIPT_SETTING_PRIORITY =
    "[%s][%s]SWAP_SCRIPT_SETTING_PRIORITY";
const std::string CMD_TRANSFER_CANCEL = "[%s][%s]CANCEL";
const std::string CMD_TRANSFER_GET_SCRIPT_EXEC_RESULT = "[%s][%s]GET_SCRIPT_EXEC_RESULT";
// Reboot, output delay and cold start each have a get, a set and a grayout form. The inner get
// commands take a text and a number and the grayout ones a text, but the set commands differ:
// after the text, reboot takes three numbers, output delay four and cold start one.
const std::string CMD_TRANSFER_GET_UPS_REBOOT_INFO = "[%s][%s]GET_UPS_REBOOT_INFO";
const std::string CMD_TRANSFER_GET_UPS_OUTPUT_DELAY_TIME_INFO =
    "[%s][%s]GET_UPS_OUTPUT_DELAY_TIME_INFO";
const std::string CMD_TRANSFER_GET_UPS_COLD_START_INFO = "[%s][%s]GET_UPS_COLD_START_INFO";
const std::string CMD_TRANSFER_SET_UPS_REBOOT_INFO = "[%s][%s]SET_UPS_REBOOT_INFO";
const std::string CMD_TRANSFER_SET_UPS_OUTPUT_DELAY_TIME_INFO =
    "[%s][%s]SET_UPS_OUTPUT_DELAY_TIME_INFO";
const std::string CMD_TRANSFER_SET_UPS_COLD_START_INFO = "[%s][%s]SET_UPS_COLD_START_INFO";
const std::string CMD_TRANSFER_GET_UPS_REBOOT_GRAYOUT = "[%s][%s]GET_UPS_REBOOT_GRAYOUT";
const std::string CMD_TRANSFER_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT =
    "[%s][%s]GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT";
const std::string CMD_TRANSFER_GET_UPS_COLD_START_GRAYOUT = "[%s][%s]GET_UPS_COLD_START_GRAYOUT";
// From here to the data log's default term, each event log form has a data log twin that differs
// in one word. The inner commands are not twins, though: SAVE_EVENTLOG takes one text and
// SAVE_DATALOG two, MAKE_PDF_EVENTLOG none and MAKE_PDF_DATALOG one.
const std::string CMD_TRANSFER_SAVE_EVENTLOG = "[%s][%s]SAVE_EVENTLOG";
const std::string CMD_TRANSFER_SAVE_DATALOG = "[%s][%s]SAVE_DATALOG";
const std::string CMD_TRANSFER_BEGIN_SEARCH_EVENTLOG = "[%s][%s]BEGIN_SEARCH_EVENTLOG";
const std::string CMD_TRANSFER_INIT_SEARCH_EVENTLOG = "[%s][%s]INIT_SEARCH_EVENTLOG";
const std::string CMD_TRANSFER_GET_SEARCH_EVENTLOG = "[%s][%s]GET_SEARCH_EVENTLOG";
const std::string CMD_TRANSFER_END_SEARCH_EVENTLOG = "[%s][%s]END_SEARCH_EVENTLOG";
const std::string CMD_TRANSFER_DELETE_ALL_EVENTLOG = "[%s][%s]DELETE_ALL_EVENTLOG";
const std::string CMD_TRANSFER_SET_EVENTLOG_TERM = "[%s][%s]SET_EVENTLOG_TERM";
const std::string CMD_TRANSFER_GET_EVENTLOG_TERM = "[%s][%s]GET_EVENTLOG_TERM";
const std::string CMD_TRANSFER_GET_EVENTLOG_DEFAULT_TERM = "[%s][%s]GET_EVENTLOG_DEFAULT_TERM";
const std::string CMD_TRANSFER_MAKE_PDF_EVENTLOG = "[%s][%s]MAKE_PDF_EVENTLOG";
const std::string CMD_TRANSFER_MAKE_PDF_DATALOG = "[%s][%s]MAKE_PDF_DATALOG";
const std::string CMD_TRANSFER_BEGIN_SEARCH_DATALOG = "[%s][%s]BEGIN_SEARCH_DATALOG";
const std::string CMD_TRANSFER_INIT_SEARCH_DATALOG = "[%s][%s]INIT_SEARCH_DATALOG";
const std::string CMD_TRANSFER_GET_SEARCH_DATALOG = "[%s][%s]GET_SEARCH_DATALOG";
const std::string CMD_TRANSFER_END_SEARCH_DATALOG = "[%s][%s]END_SEARCH_DATALOG";
const std::string CMD_TRANSFER_DELETE_ALL_DATALOG = "[%s][%s]DELETE_ALL_DATALOG";
// The inner command takes three numbers. RefusalCodes::TERM_OUT_OF_RANGE (-5) is the code for a
// data-log term that the agent does not take.
const std::string CMD_TRANSFER_SET_DATALOG_TERM = "[%s][%s]SET_DATALOG_TERM";
const std::string CMD_TRANSFER_GET_DATALOG_TERM = "[%s][%s]GET_DATALOG_TERM";
const std::string CMD_TRANSFER_GET_DATALOG_DEFAULT_TERM = "[%s][%s]GET_DATALOG_DEFAULT_TERM";
const std::string CMD_TRANSFER_SET_MAX_BACKUP_TIME = "[%s][%s]SET_MAX_BACKUP_TIME";
const std::string CMD_TRANSFER_GET_MAX_BACKUP_TIME = "[%s][%s]GET_MAX_BACKUP_TIME";
const std::string CMD_TRANSFER_EXEC_SELF_TEST = "[%s][%s]EXEC_SELF_TEST";
const std::string CMD_TRANSFER_GET_SELF_TEST_RESULT = "[%s][%s]GET_SELF_TEST_RESULT";
const std::string CMD_TRANSFER_GET_UPS_CONNECTED_COUNT = "[%s][%s]GET_UPS_CONNECTED_COUNT";
// The one transfer constant that ends in _FOR_UI. It differs from
// CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI only by the word TRANSFER, but that one holds the
// inner command and has no brackets for a destination.
const std::string CMD_TRANSFER_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI =
    "[%s][%s]GET_UPS_OUTPUT_DELAY_TIME_LIST";
const std::string CMD_TRANSFER_KEEP_ALIVE = "[%s][%s]KEEP_ALIVE";
const std::string CMD_TRANSFER_SET_COMSEARCH_TYPE = "[%s][%s]SET_COMSEARCH_TYPE";
const std::string CMD_TRANSFER_GET_COMSEARCH_TYPE = "[%s][%s]GET_COMSEARCH_TYPE";

// UI server.
const std::string CMD_GET_HOSTADDRESS_INFO = "GET_HOSTADDRESS_INFO";
const std::string CMD_GET_LOGON_TIMEOUT = "GET_LOGON_TIMEOUT(%n)";
const std::string CMD_GET_UPDATEDATA_INTERVAL = "GET_UPDATEDATA_INTERVAL(%n)";
const std::string CMD_GET_NETWORKPORT = "GET_NETWORKPORT(%n)";
// The five values are all numbers, so two of them in the wrong order still fit the format and
// nothing in the text shows the mistake.
const std::string CMD_SET_COM_SETTING = "SET_COM_SETTING(%n,%n,%n,%n,%n)";
const std::string CMD_GET_ADMIN_INFO = "GET_ADMIN_INFO";
const std::string CMD_SET_ADMIN_INFO = "SET_ADMIN_INFO(%s,%s,%s)";
const std::string CMD_IMPORT_SYSTEM_INFO = "IMPORT_SYSTEM_INFO";
const std::string CMD_EXPORT_SYSTEM_INFO = "EXPORT_SYSTEM_INFO";
// The log output component serves this command and the next as well, so their arguments must stay
// the same for both receivers.
const std::string CMD_SAVE_EVENTLOG = "SAVE_EVENTLOG(%s)";
const std::string CMD_SAVE_DATALOG = "SAVE_DATALOG(%s,%s)";
const std::string CMD_MAKE_PDF_EVENTLOG = "MAKE_PDF_EVENTLOG";
const std::string CMD_MAKE_PDF_DATALOG = "MAKE_PDF_DATALOG(%s)";

// Log output.
// Also served here: CMD_SAVE_EVENTLOG, CMD_SAVE_DATALOG.
const std::string CMD_SAVE_SYSTEM_INFO = "SAVE_SYSTEM_INFO(%s,%s)";
const std::string CMD_INTERNAL_OUTPUT_EVENT_LOG = "INTERNAL_OUTPUT_EVENT_LOG";
const std::string CMD_INTERNAL_OUTPUT_DATA_LOG = "INTERNAL_OUTPUT_DATA_LOG";
// The constant writes EVENT_LOG, the value EVENTLOG; the data log line below differs in the same
// way. This notice carries one number, whereas SET_DATALOG_TERM takes three.
const std::string CMD_NOTIFY_EVENT_LOG_TERM = "NOTIFY_EVENTLOG_TERM(%n)";
const std::string CMD_NOTIFY_DATA_LOG_TERM = "NOTIFY_DATALOG_TERM(%n)";
// The empty brackets belong to the text of this notice and the next, unlike the bare
// INTERNAL_OUTPUT commands above. Dropping them changes the string that is compared.
const std::string CMD_NOTIFY_DELETE_ALL_EVENTLOG = "NOTIFY_DELETE_ALL_EVENTLOG()";
const std::string CMD_NOTIFY_DELETE_ALL_DATALOG = "NOTIFY_DELETE_ALL_DATALOG()";

// Tray controller, bus table.
// Also served here: CMD_DISTRIBUTE_EVENT.
const std::string CMD_NOTIFY_UPS_STATUS_FOR_TRAYICON = "NOTIFY_UPS_STATUS_FOR_TRAYICON(%n)";
// Three numbers for the notice before a shutdown, but just one for NOTIFY_SHUTDOWN_EVENT, so the
// arguments of one cannot be reused for the other.
const std::string CMD_NOTIFY_SHUTDOWN_PRE_EVENT = "NOTIFY_SHUTDOWN_PRE_EVENT(%n,%n,%n)";
const std::string CMD_NOTIFY_SHUTDOWN_EVENT = "NOTIFY_SHUTDOWN_EVENT(%n)";
const std::string CMD_REQUEST_SHUTDOWN_OS_FOR_TRAYICON = "REQUEST_SHUTDOWN_OS_FOR_TRAYICON(%n)";
// The value starts with NOTIFY_, which the constant's name leaves out.
const std::string CMD_SCHEDULE_SHUTDOWN_WARNING = "NOTIFY_SCHEDULE_SHUTDOWN_WARNING(%n)";
const std::string CMD_NOTIFY_UPS_REMAIN_INFO = "NOTIFY_UPS_REMAIN_INFO";

// Tray controller, commands from the tray bridge.
// Also served here: CMD_SET_SHUTDOWN_COUNT_STATUS.
const std::string CMD_GET_UPS_INFO_FOR_TRAYICON = "GET_UPS_INFO_FOR_TRAYICON";
const std::string CMD_GET_UPS_EVENT = "GET_UPS_EVENT";
const std::string CMD_GET_SHUTDOWN_COUNT_STATUS = "GET_SHUTDOWN_COUNT_STATUS";

// UPS controller. The _FOR_UI names carry console requests; their values have no such suffix.
// Also served here: CMD_GET_UPS_INFO_FOR_TRAYICON, CMD_GET_UPS_EVENT, CMD_NOTIFY_SHUDOWN.
const std::string CMD_GET_UPS_INFO_FOR_REMOTE_AGENT = "GET_UPS_INFO_FOR_REMOTE_AGENT";
const std::string CMD_EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN =
    "EXEC_UPS_USER_SHUTDOWN_FOR_SHUTDOWN(%n,%n,%n)";
const std::string CMD_EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN =
    "EXEC_UPS_ACFAIL_SHUTDOWN_FOR_SHUTDOWN(%n,%n,%n)";
const std::string CMD_EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN =
    "EXEC_UPS_ABNORMAL_SHUTDOWN_FOR_SHUTDOWN(%n,%n,%n)";
const std::string CMD_EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN =
    "EXEC_UPS_URGENCY_SHUTDOWN_FOR_SHUTDOWN(%n,%n,%n)";
// The schedule variant takes five numbers, the user, AC-fail, abnormal and urgency variants above
// three each. Code that builds these commands in common has to treat this one apart.
const std::string CMD_EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN =
    "EXEC_UPS_SCHEDULE_SHUTDOWN_FOR_SHUTDOWN(%n,%n,%n,%n,%n)";
// One number each, with the outlet letter in the name. EXEC_UPS_OUTLET_SHUTDOWN of the shutdown
// controller is another command and takes two numbers.
const std::string CMD_EXEC_UPS_OUTLET_B_SHUTDOWN = "EXEC_UPS_OUTLET_B_SHUTDOWN(%n)";
const std::string CMD_EXEC_UPS_OUTLET_C_SHUTDOWN = "EXEC_UPS_OUTLET_C_SHUTDOWN(%n)";
// Takes back the stop orders of a shutdown whose OS shutdown failed.
const std::string CMD_EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN =
    "EXEC_UPS_SHUTDOWN_CANCEL_FOR_SHUTDOWN(%n)";
const std::string CMD_GET_UPS_LIST_FOR_UI = "GET_UPS_LIST";
const std::string CMD_GET_AUTO_BATTERY_TEST_FOR_UI = "GET_AUTO_BATTERY_TEST(%s)";
const std::string CMD_GET_UPS_SENSITIVITY_LIST_FOR_UI = "GET_UPS_SENSITIVITY_LIST(%s)";
const std::string CMD_GET_SELECTED_SENSITIVITY_FOR_UI = "GET_SELECTED_SENSITIVITY(%s)";
const std::string CMD_GET_BATTERY_CHANGE_INFO_FOR_UI = "GET_BATTERY_CHANGE_INFO(%s)";
const std::string CMD_GET_AUTO_BATTERY_TEST_GRAYOUT_FOR_UI = "GET_AUTO_BATTERY_TEST_GRAYOUT(%s)";
const std::string CMD_GET_SYSTEM_UPS_INFO_FOR_UI = "GET_SYSTEM_UPS_INFO(%s)";
const std::string CMD_GET_SHUTDOWN_PARAM_GRAYOUT_FOR_UI = "GET_SHUTDOWN_PARAM_GRAYOUT(%s)";
const std::string CMD_GET_BATTERY_INFO_FOR_UI = "GET_BATTERY_INFO(%s)";
const std::string CMD_GET_UPS_STATUS_FOR_UI = "GET_UPS_STATUS(%s)";
const std::string CMD_GET_UPS_STATUS_GRAPH_BORDER_FOR_UI = "GET_UPS_STATUS_GRAPH_BORDER(%s)";
// Takes a number after the text, as do the output delay and cold start reads; the list and grayout
// commands near them take the text alone.
const std::string CMD_GET_UPS_REBOOT_INFO_FOR_UI = "GET_UPS_REBOOT_INFO(%s,%n)";
const std::string CMD_GET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI =
    "GET_UPS_OUTPUT_DELAY_TIME_INFO(%s,%n)";
const std::string CMD_GET_UPS_OUTPUT_DELAY_TIME_LIST_FOR_UI = "GET_UPS_OUTPUT_DELAY_TIME_LIST(%s)";
const std::string CMD_GET_UPS_COLD_START_INFO_FOR_UI = "GET_UPS_COLD_START_INFO(%s,%n)";
const std::string CMD_GET_UPS_REBOOT_GRAYOUT_FOR_UI = "GET_UPS_REBOOT_GRAYOUT(%s)";
const std::string CMD_GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT_FOR_UI =
    "GET_UPS_OUTPUT_DELAY_TIME_GRAYOUT(%s)";
const std::string CMD_GET_UPS_COLD_START_GRAYOUT_FOR_UI = "GET_UPS_COLD_START_GRAYOUT(%s)";
const std::string CMD_GET_COMPORT_LIST_FOR_UI = "GET_COMPORT_LIST";
const std::string CMD_SET_UPS_BATTERY_TEST_FOR_UI = "SET_UPS_BATTERY_TEST(%s,%n)";
const std::string CMD_SET_UPS_SENSITIVITY_FOR_UI = "SET_UPS_SENSITIVITY(%s,%n,%n)";
// Five texts and no number, unlike the sensitivity and battery test commands above, which pass
// numbers after the first text.
const std::string CMD_SET_UPS_BATTERY_CHANGE_INFO_FOR_UI =
    "SET_UPS_BATTERY_CHANGE_INFO(%s,%s,%s,%s,%s)";
const std::string CMD_SET_UPS_REBOOT_INFO_FOR_UI = "SET_UPS_REBOOT_INFO(%s,%n,%n,%n)";
const std::string CMD_SET_UPS_OUTPUT_DELAY_TIME_INFO_FOR_UI =
    "SET_UPS_OUTPUT_DELAY_TIME_INFO(%s,%n,%n,%n,%n)";
const std::string CMD_SET_UPS_COLD_START_INFO_FOR_UI = "SET_UPS_COLD_START_INFO(%s,%n)";
const std::string CMD_SEND_UPS_RAW_COMMAND_FOR_UI = "SEND_UPS_RAW_COMMAND(%s,%s)";
const std::string CMD_GET_AVAILABLE_PORT_FOR_UI = "GET_AVAILABLE_PORT";
// Takes the port as text, while the delete and search commands that follow are sent bare.
const std::string CMD_SET_COMPORT_FOR_UI = "SET_COMPORT(%s)";
const std::string CMD_DELETE_COMPORT_FOR_UI = "DELETE_COMPORT";
const std::string CMD_AUTO_SEARCH_COMPORT_FOR_UI = "AUTO_SEARCH_PORT";
const std::string CMD_GET_ENABLED_UPS_BUZZER_FOR_UI = "GET_ENABLED_UPS_BUZZER(%s)";
const std::string CMD_SET_BUZZER_FOR_UI = "SET_BUZZER(%s,%n)";
const std::string CMD_EXEC_BUZZER_TEST_FOR_UI = "EXEC_BUZZER_TEST(%s)";
const std::string CMD_EXEC_SELF_TEST_FOR_UI = "EXEC_SELF_TEST(%s)";
const std::string CMD_GET_SELF_TEST_RESULT_FOR_UI = "GET_SELF_TEST_RESULT(%s)";
const std::string CMD_GET_OUTPUT_B_STATE_FOR_UI = "GET_OUTPUT_B_STATE(%s)";
const std::string CMD_START_OUTPUT_B_CONTROL_FOR_UI = "START_OUTPUT_B_CONTROL(%s)";
const std::string CMD_STOP_OUTPUT_B_CONTROL_FOR_UI = "STOP_OUTPUT_B_CONTROL(%s)";
const std::string CMD_GET_OUTPUT_C_STATE_FOR_UI = "GET_OUTPUT_C_STATE(%s)";
const std::string CMD_START_OUTPUT_C_CONTROL_FOR_UI = "START_OUTPUT_C_CONTROL(%s)";
const std::string CMD_STOP_OUTPUT_C_CONTROL_FOR_UI = "STOP_OUTPUT_C_CONTROL(%s)";
// The constants from here on have no _FOR_UI in their names, yet several of them, such as this
// one, also have a transfer form. The suffix alone does not tell whether a command can come from
// the console.
const std::string CMD_GET_SETTING_SYNC_PRIORITY = "GET_SETTING_SYNC_PRIORITY";
const std::string CMD_SET_SETTING_SYNC_PRIORITY = "SET_SETTING_SYNC_PRIORITY(%n)";
const std::string CMD_SET_DATALOG_TERM = "SET_DATALOG_TERM(%n,%n,%n)";
const std::string CMD_GET_DATALOG_TERM = "GET_DATALOG_TERM";
const std::string CMD_GET_DATALOG_DEFAULT_TERM = "GET_DATALOG_DEFAULT_TERM";
const std::string CMD_SET_MAX_BACKUP_TIME = "SET_MAX_BACKUP_TIME(%s,%n)";
const std::string CMD_GET_MAX_BACKUP_TIME = "GET_MAX_BACKUP_TIME(%s)";
// Takes no argument, although GET_MAX_BACKUP_TIME needs a text. DEFAULT stands at the end here,
// but before TERM in GET_DATALOG_DEFAULT_TERM.
const std::string CMD_GET_MAX_BACKUP_TIME_DEFAULT = "GET_MAX_BACKUP_TIME_DEFAULT";
const std::string CMD_SET_SHUTDOWN_EXEC_TIME = "SET_SHUTDOWN_EXEC_TIME(%n)";
const std::string CMD_RECORD_DATA_LOG = "RECORD_DATA_LOG(%n)";
const std::string CMD_OBSERVE_UPS_STATUS = "OBSERVE_UPS_STATUS";
const std::string CMD_CHECK_UPS_TEST_STATUS = "CHECK_UPS_TEST_STATUS(%n)";
const std::string CMD_SYNC_UPS_SETTING = "SYNC_UPS_SETTING";
const std::string CMD_GET_COMSEARCH_TYPE = "GET_COMSEARCH_TYPE";
const std::string CMD_SET_COMSEARCH_TYPE = "SET_COMSEARCH_TYPE(%n)";

// Bare command names of timer actions and notifications; each belongs to the format of the same
// name with arguments.
const std::string CMD_NAME_VYX_SHUTDOWN = "EXEC_VYX_SHUTDOWN";
// Meant for the command-name argument of CREATE_TIMER_ACTION, which takes the argument text
// separately. Each name must equal its format up to the bracket: RECORD_DATA_LOG goes with
// RECORD_DATA_LOG(%n). If only one of the two is renamed, the timer's command no longer fits the
// format.
const std::string CMD_NAME_EXEC_VYX_SHUTDOWN_FROM_TIMER = "EXEC_VYX_SHUTDOWN_FROM_TIMER";
const std::string CMD_NAME_URGENCY_SHUTDOWN = "EXEC_URGENCY_SHUTDOWN";
const std::string CMD_NAME_EXEC_UPS_OUTLET_SHUTDOWN = "EXEC_UPS_OUTLET_SHUTDOWN";
const std::string CMD_NAME_RECORD_DATA_LOG = "RECORD_DATA_LOG";
const std::string CMD_NAME_SET_SHUTDOWN_COUNT_STATUS = "SET_SHUTDOWN_COUNT_STATUS";
// Has no CMD_NAME_ prefix although it is a bare name; the format with its argument is
// CMD_NOTIFY_UPS_CONNECT.
const std::string CMD_NOTIFY_UPS_CONNECT_INFO = "NOTIFY_UPS_CONNECT_INFO";
