/*
 * Keeps one replaceable time source for the whole process; now() converts its value to local time,
 * or reads the system clock when none is set.
 */
#include "common/ConsoleClock.h"

ConsoleClock::Source &ConsoleClock::source()
{
    static Source current;
    return current;
}

QDateTime ConsoleClock::now()
{
    return source() ? source()().toLocalTime() : QDateTime::currentDateTime();
}

void ConsoleClock::setSource(Source source)
{
    ConsoleClock::source() = std::move(source);
}
