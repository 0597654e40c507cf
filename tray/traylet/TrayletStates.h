#pragma once

// States and causes as only the tray icon's own windows use them.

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
