#include "schedule/ConsoleScheduleClock.h"

ConsoleScheduleClock::Source &ConsoleScheduleClock::source()
{
    static Source current;
    return current;
}

QDateTime ConsoleScheduleClock::now()
{
    const QDateTime at = source() ? source()() : QDateTime::currentDateTime();
    const QTime time = at.time();
    return QDateTime(at.date(), QTime(time.hour(), time.minute()), Qt::LocalTime);
}

void ConsoleScheduleClock::setSource(Source source)
{
    ConsoleScheduleClock::source() = std::move(source);
}
