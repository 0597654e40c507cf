#pragma once

#include "MonotonicClock.h"

#include <QDateTime>

// The two clocks of the log output: the wall clock for the dates of the day
// files and the time stamps, and the monotonic clock for the pause between
// searches, so setting the system time does not stretch the pause. Tests
// derive from it to drive both by hand.
class OutputLogClock : public MonotonicClock
{
public:
    virtual QDateTime currentDateTime() const;
};
