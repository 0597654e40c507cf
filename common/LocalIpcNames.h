#pragma once

// Names of the local sockets, named pipes and fixed directories shared by the
// agent, the console, the tray programs and the askpass helper.

#include <QString>

inline const QString MAC_VERSION = QStringLiteral("1.0");

// The directories below end with "/" so that a socket or pipe name can be
// appended directly. They are evaluated on each call because the data root
// (VYX_ROOT) is put in front of them.
QString MAC_TEMPORARY();
QString MAC_SYSTEM();
// The installed programs: the running program's own directory once installed.
QString MAC_INST_DIR();

// The askpass pipe pair in MAC_TEMPORARY(): the helper writes its password
// request to the first and reads the agent's answer from the second.
QString SVIN_FILE_PATH();
QString SVOUT_FILE_PATH();

inline const QString LOCAL_SOCK_SVR_NAME = QStringLiteral("UISERVER_SOCKETSERVER");
inline const QString LOCAL_SOCK_SVR_FOR_AGENT_SEARCH_NAME =
    QStringLiteral("UISERVER_SOCKETSERVER_FOR_AGENT_SEARCH");

inline const QString APP_ARG_START = QStringLiteral("--start");
inline const QString APP_ARG_STOP = QStringLiteral("--stop");
inline const QString LOCAL_CMD_PROCESS_START = QStringLiteral("PROCESS_START");
inline const QString LOCAL_CMD_PROCESS_STOP = QStringLiteral("PROCESS_STOP");

inline const QString LOCAL_CMD_SYSLOG_EXEC_EVENT = QStringLiteral("EXEC_EVENT");
inline const QString LOCAL_CMD_SYSLOG_UPDATE_INFO = QStringLiteral("UPDATE_INFO");
inline const QString LOCAL_CMD_AGENTMANAGE_UPDATE_COMMUNICATION_INFO =
    QStringLiteral("UPDATE_COMMUNICATION_INFO");
inline const QString LOCAL_CMD_AGENTMANAGE_SEARCH_AGENT = QStringLiteral("SEARCH_AGENT");
inline const QString LOCAL_CMD_ADD_SCHEDULE = QStringLiteral("ADD_SCHEDULE");
inline const QString LOCAL_CMD_MODIFY_SCHEDULE = QStringLiteral("MODIFY_SCHEDULE");
inline const QString LOCAL_CMD_DELETE_SCHEDULE = QStringLiteral("DELETE_SCHEDULE");
inline const QString LOCAL_CMD_UPDATE_SCHEDULE_WARNING_TIME =
    QStringLiteral("UPDATE_SCHEDULE_WARNING_TIME");
inline const QString LOCAL_CMD_RESULT_ADD_SCHEDULE = QStringLiteral("RESULT_ADD_SCHEDULE");
inline const QString LOCAL_CMD_RESULT_MODIFY_SCHEDULE = QStringLiteral("RESULT_MODIFY_SCHEDULE");
inline const QString LOCAL_CMD_RESULT_DELETE_SCHEDULE = QStringLiteral("RESULT_DELETE_SCHEDULE");
inline const QString LOCAL_CMD_RESULT_UPDATE_SCHEDULE_WARNING_TIME =
    QStringLiteral("RESULT_UPDATE_SCHEDULE_WARNING_TIME");
inline const QString LOCAL_CMD_NOTIFY_SCHEDULE_SHUTDOWN_WARNING =
    QStringLiteral("NOTIFY_SCHEDULE_SHUTDOWN_WARNING");
inline const QString LOCAL_CMD_NOTIFY_SCHEDULE_SHUTDOWN_START =
    QStringLiteral("NOTIFY_SCHEDULE_SHUTDOWN_START");
inline const QString LOCAL_CMD_NOTIFY_SCHEDULE_SELF_TEST_START =
    QStringLiteral("NOTIFY_SCHEDULE_SELF_TEST_START");
inline const QString SHAREDMEMORY_KEY_SCHEDULE_NEXTSCHEDULE =
    QStringLiteral("SHAREDMEMORY_KEY_SCHEDULE_NEXTSCHEDULE");
inline const QString SHUTDOWN_COUNT_START = QStringLiteral("NOTIFY_SHUTDOWN_COUNT_START");
inline const QString SHUTDOWN_COUNT_STOP = QStringLiteral("NOTIFY_SHUTDOWN_COUNT_STOP");
inline const QString UPS_STATE = QStringLiteral("NOTIFY_UPS_STATUS");
inline const QString UPS_STATE_REQUEST = QStringLiteral("GET_UPS_STATUS");
inline const QString AGENT_STOP_PROPRIETY = QStringLiteral("NOTIFY_SERVICE_STOP_RESULT");
inline const QString TRAY_ICON_START = QString();
inline const QString TRAY_ICON_STOP = QString();
inline const QString AGENT_STOP_REQUEST = QStringLiteral("NOTIFY_STOP");
inline const QString SHUTDOWN_START = QStringLiteral("NOTIFY_SHUTDOWN_START");
inline const QString SHUTDOWN_STOP = QStringLiteral("NOTIFY_SHUTDOWN_END");
inline const QString SCHEDULE_SHUTDOWN_START =
    QStringLiteral("NOTIFY_SCHEDULE_SHUTDOWN_WARNING_START");
inline const QString SCHEDULE_SHUTDOWN_END = QStringLiteral("NOTIFY_SCHEDULE_SHUTDOWN_WARNING_END");
inline const QString EVENT = QStringLiteral("SHOW_EVENT");
inline const QString STARTUP_REQUEST = QString();
inline const QString STOP_REQUEST = QString();
inline const QString SHUTDOWN_COUNT_SUSPEND_REQUEST = QStringLiteral("SUSPEND_SHUTDOWN_COUNT");
inline const QString SHUTDOWN_COUNT_RESUME_REQUEST = QStringLiteral("RESUME_SHUTDOWN_COUNT");
