#pragma once

// Vocabulary of the shutdown logic: parameter keys, the texts that name a
// shutdown request, and the step command names the timer service sends back.

#include <string>

// Kind of shutdown: 1 event-driven, 2 urgent, 3 user, 4 scheduled.
using shutdownExecType = int;
// Agent event id (1xxx information, 2xxx warning, 3xxx error).
using upsevent = int;
// Step of a running shutdown: 1 start after the user wait, 2 external
// commands, 3 UPS shutdown, 4 OS shutdown.
using shutdownProcType = int;

// Parameter keys; the same texts are the keys of the settings files.
const std::string KEY_SELECT_UPS_OUTPUT_CONCENT = "SELECT_UPS_OUTPUT_CONCENT";
const std::string KEY_WAIT_TIME = "WAIT_TIME";
const std::string KEY_SHUTDOWN_DELAY_TIME = "SHUTDOWN_DELAY_TIME";
const std::string KEY_WAIT_EXTERNAL_CMD_TIME = "WAIT_EXTERNAL_CMD_TIME";
const std::string KEY_SHUTDOWN_EXE_TIME = "SHUTDOWN_EXE_TIME";
const std::string KEY_OS_SHUTDOWN_MODE = "OS_SHUTDOWN_MODE";
const std::string KEY_VIRTUAL_SERVER_SHUTDOWN_MODE = "VIRTUAL_SERVER_SHUTDOWN_MODE";
const std::string KEY_UPS_AUTO_STOP = "UPS_AUTO_STOP";
const std::string KEY_GUEST_OS_SHUTDOWN_MODE = "GUEST_OS_SHUTDOWN_MODE";
const std::string KEY_EXTERNAL_DEVICE_WAIT_TIME_A = "CONCENT_A_OTHER_TIME";
const std::string KEY_EXTERNAL_DEVICE_WAIT_TIME_B = "CONCENT_B_OTHER_TIME";
const std::string KEY_EXTERNAL_DEVICE_WAIT_TIME_C = "CONCENT_C_OTHER_TIME";
const std::string KEY_UPS_INDEX = "UPS_INDEX";
const std::string KEY_SHUTDOWN_COMPLETED_RETARD_MSEC_TIME = "IN_SHUTDOWN_COMP_RET_MSEC";

const std::string DEFAULT_VALUE_UPS_INDEX = "";

// Exec commands of a shutdown request.
const std::string EXEC_VYX_SHUTDOWN_PROC = "EXEC_VYX_SHUTDOWN_PROC";
const std::string EXEC_URGENCY_SHUTDOWN_PROC = "EXEC_URGENCY_SHUTDOWN_PROC";
const std::string EXEC_USER_SHUTDOWN_PROC = "EXEC_USER_SHUTDOWN_PROC";
const std::string EXEC_SCHEDULE_SHUTDOWN_PROC = "EXEC_SCHEDULE_SHUTDOWN_PROC";
const std::string VYX_SHUTDOWN_EXEC_PROC_CMD = "VYX_SHUTDOWN_EXEC_PROC_CMD";
const std::string USER_SHUTDOWN_EXEC_PROC_CMD = "USER_SHUTDOWN_EXEC_PROC_CMD";
const std::string SCHEDULE_SHUTDOWN_EXEC_PROC_CMD = "SCHEDULE_SHUTDOWN_EXEC_PROC_CMD";

// Step commands: bus command names and their dispatch formats (timer handle, step).
const std::string CMD_NAME_VYXSHUTDOWN_PROC_COMMAND = "CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND";
const std::string CMD_NAME_USERSHUTDOWN_PROC_COMMAND = "CMD_EXEC_USERSHUTDOWN_PROC_COMMAND";
const std::string CMD_NAME_SCHEDULESHUTDOWN_PROC_COMMAND = "CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND";
const std::string CMD_EXEC_VYXSHUTDOWN_PROC_COMMAND = CMD_NAME_VYXSHUTDOWN_PROC_COMMAND + "(%n,%n)";
const std::string CMD_EXEC_USERSHUTDOWN_PROC_COMMAND =
    CMD_NAME_USERSHUTDOWN_PROC_COMMAND + "(%n,%n)";
const std::string CMD_EXEC_SCHEDULESHUTDOWN_PROC_COMMAND =
    CMD_NAME_SCHEDULESHUTDOWN_PROC_COMMAND + "(%n,%n)";
const std::string CMD_NOTIFY_COMPLETED_SHUTDOWN = "NOTIFY_COMPLETED_SHUTDOWN(%n)";
