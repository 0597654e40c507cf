#pragma once

#include "MonotonicClock.h"

#include <QDateTime>

// The two clocks of the log output: the wall clock for the dates of the day
// files and the time stamps, and the monotonic clock for the pause between
// searches, so setting the system time does not stretch the pause. Read on
// the main thread and on the collection thread: it keeps no state. Tests
// derive from it to drive both by hand, moving it only while the collection
// is idle.
class OutputLogClock : public MonotonicClock
{
public:
    virtual QDateTime currentDateTime() const;
};
