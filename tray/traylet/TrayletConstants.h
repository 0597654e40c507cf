#pragma once

#include "LocalIpcNames.h"

#include <QString>

#include <cstdint>

// The tray icon images (20 x 20, with transparency).
inline const QString ICON_IMAGE_NORMAL_RUN = QStringLiteral(":/images/run.png");
inline const QString ICON_IMAGE_SERVICE_STOP = QStringLiteral(":/images/stop.png");
inline const QString ICON_IMAGE_BACKUP_RUN = QStringLiteral(":/images/backup_run.png");
inline const QString ICON_IMAGE_CONNECT_ERROR = QStringLiteral(":/images/warn.png");
inline const QString ICON_IMAGE_HW_ABNORMAL = QStringLiteral(":/images/abnormal.png");

// The pipe pair that Traykeeper creates: the tray icon writes the first and
// reads the second. Functions, because the data root goes in front.
inline QString TRAYKEEPER_PIPE_IN()
{
    return MAC_TEMPORARY() + QStringLiteral("Traykeeper.in");
}
inline QString TRAYKEEPER_PIPE_OUT()
{
    return MAC_TEMPORARY() + QStringLiteral("Traykeeper.out");
}

// What the user asks of a running shutdown countdown.
enum shutdownWait : uint32_t
{
    SHUTDOWN_WAIT_RESUME = 1,
    SHUTDOWN_WAIT_PAUSE = 2
};

// Why the agent counts down to a shutdown.
enum SHUTDOWN_PRE_EVENT_TYPE
{
    SHUTDOWN_PRE_EVENT_AC_FAIL = 1,
    SHUTDOWN_PRE_EVENT_COMMUNICATION_ERROR = 2
};

// The agent job state as Traykeeper reports it.
enum sentrelState
{
    SENTREL_STOPPED = 0,
    SENTREL_RUNNING = 1
};

// The view's UPS display states.
enum upsState
{
    UPS_STATE_COMMUNICATION_ERROR = 0,
    UPS_STATE_NORMAL = 1,
    UPS_STATE_BACKUP = 2,
    UPS_STATE_ABNORMAL = 3
};
