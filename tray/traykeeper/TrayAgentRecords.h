#pragma once

// What the daemon takes from one agent notice or reply before it tells the
// tray icon. Every field is the agent's text; valid is set once the record
// was filled from a notice or from a reply that arrived.

#include <QString>

struct ups_remain_info
{
    bool valid = false;
    QString command;
    QString result;
    QString battery;
    QString remainingTime;
};

struct shutdown_pre_event_info
{
    bool valid = false;
    QString command;
    QString result;
    QString preEvent;
    QString preCount;
    QString count;
    QString type;
};

struct shutdown_event_info
{
    bool valid = false;
    QString command;
    QString result;
    QString event;
};

struct schedule_warn_info
{
    bool valid = false;
    QString command;
    QString result;
    QString warnCount;
};

struct distribute_event_info
{
    bool valid = false;
    QString command;
    QString result;
    QString eventId;
    QString eventText;
};

struct ups_notify_status_info
{
    bool valid = false;
    QString command;
    QString result;
    QString upsStatus;
};

struct ups_status_info
{
    bool valid = false;
    QString command;
    QString result;
    QString upsEvent;
    QString upsStatus;
};

// The answer to a pause or resume of the countdown.
struct shutdown_count_change_info
{
    bool valid = false;
    QString command;
    QString result;
};

// The kind of OS shutdown the agent asks for; 1 is not supported here.
using trayIconShutdownType = int;
