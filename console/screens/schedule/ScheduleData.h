#pragma once

#include <QDateTime>
#include <QString>

// One registered schedule as the schedule list shows it.
struct ScheduleData
{
    int id = 0;
    int operate = 0;   // 0 stop, 1 self test
    int repeat = 0;    // 0 once, 1 every day, 2 every week, 3 every month
    int repeatDay = 0; // weekday bits of a weekly schedule, Monday 1 to Sunday 64
    QDateTime stopDateTime;
    int startupEnabled = 0;
    QString startupTime; // "hh:mm" after the stop, hours not wrapped at 24
    QString exceptionSetting;
};
