/*
 * Serves the current time from a replaceable source held in one static, converted to local time.
 */
#include "logchart/ChartClock.h"

ChartClock::Source &ChartClock::source()
{
    static Source current;
    return current;
}

QDateTime ChartClock::now()
{
    return source() ? source()().toLocalTime() : QDateTime::currentDateTime();
}

void ChartClock::setSource(Source source)
{
    ChartClock::source() = std::move(source);
}
