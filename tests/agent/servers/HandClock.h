#pragma once

#include "MonotonicClock.h"

// A monotonic clock the test moves by hand.
class HandClock : public MonotonicClock
{
public:
    long long nowMs() const override { return now; }
    bool tracksRealTime() const override { return false; }
    long long now = 100000;
};
