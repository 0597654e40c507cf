#pragma once

// Names shared by the tray bridge daemon and the tray icon.

#include <QString>

// The agent's tray server; the daemon sends its requests there.
inline const QString TRAYLET_SERVER_LOCAL_SERVER = QStringLiteral("TRAYLET_SERVER_LOCAL_SERVER");
// The daemon's own server: the agent's notices, "--stop" and SIGTERM.
inline const QString TRAYLET_CLIENT_LOCAL_SERVER = QStringLiteral("TRAYLET_CLIENT_LOCAL_SERVER");

// Result texts of the agent's tray replies.
inline const QString RESULT_SUCCESS = QStringLiteral("0");
inline const QString RESULT_FAILED = QStringLiteral("-1");

inline const QString ICON_IMAGE_NORMAL_RUN = QStringLiteral(":/images/run.png");
inline const QString ICON_IMAGE_SERVICE_STOP = QStringLiteral(":/images/stop.png");
inline const QString ICON_IMAGE_BACKUP_RUN = QStringLiteral(":/images/backup_run.png");
inline const QString ICON_IMAGE_CONNECT_ERROR = QStringLiteral(":/images/warn.png");
inline const QString ICON_IMAGE_HW_ABNORMAL = QStringLiteral(":/images/abnormal.png");

inline const QString EXTERNAL_CMD_STOP = QStringLiteral("--stop");
inline const QString INTERNAL_CMD_APP_STOP = QStringLiteral("INTERNAL_CMD_APP_STOP");

// Keys of the tray messages exchanged with the agent.
inline const QString KEY_COMMAND = QStringLiteral("COMMAND");
inline const QString KEY_RESULT = QStringLiteral("RESULT");
inline const QString KEY_UPS_BATTERY = QStringLiteral("UPS_BATTERY");
inline const QString KEY_UPS_REMTIME = QStringLiteral("UPS_REMTIME");
inline const QString KEY_UPS_EVENT = QStringLiteral("UPS_EVENT");
inline const QString KEY_UPS_STAT = QStringLiteral("UPS_STAT");
inline const QString KEY_SHUT_PRE_EVENT = QStringLiteral("SHUT_PRE_EVENT");
inline const QString KEY_SHUT_PRE_COUNT = QStringLiteral("SHUT_PRE_COUNT");
inline const QString KEY_SHUT_COUNT = QStringLiteral("SHUT_COUNT");
inline const QString KEY_SHUT_TYPE = QStringLiteral("SHUT_TYPE");
inline const QString KEY_SHUT_EVENT = QStringLiteral("SHUT_EVENT");
inline const QString KEY_WARN_COUNT = QStringLiteral("WARN_COUNT");
inline const QString KEY_EVENT_ID = QStringLiteral("EVENT_ID");
inline const QString KEY_EVENT_LOG = QStringLiteral("EVENT_LOG");
inline const QString KEY_SHUT_PARAM = QStringLiteral("SHUT_PARAM");
inline const QString KEY_SHUT_RESULT = QStringLiteral("SHUT_RESULT");

// The pipe pair in MAC_TEMPORARY(): the tray icon writes the first and
// reads the second; the daemon creates both and does the reverse.
QString TRAYKEEPER_PIPE_IN();
QString TRAYKEEPER_PIPE_OUT();
