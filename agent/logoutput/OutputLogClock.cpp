/*
 * Asks Qt for the local time afresh on each call.
 */
#include "OutputLogClock.h"

QDateTime OutputLogClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}
