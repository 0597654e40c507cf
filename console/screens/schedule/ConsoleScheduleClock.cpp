/*
 * Cuts the console clock to the minute: 10:15:42.300 becomes 10:15:00.000.
 */
#include "schedule/ConsoleScheduleClock.h"

#include "common/ConsoleClock.h"

QDateTime ConsoleScheduleClock::now()
{
    const QDateTime at = ConsoleClock::now();
    const QTime time = at.time();
    return QDateTime(at.date(), QTime(time.hour(), time.minute()), Qt::LocalTime);
}
