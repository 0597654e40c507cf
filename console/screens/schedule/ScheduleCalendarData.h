#pragma once

#include <QDateTime>

// One mark of the schedule calendar.
struct ScheduleCalendarData
{
    QDateTime dateTime;
    int operate = 0; // 0 stop, 1 self test, 2 start-up
};
