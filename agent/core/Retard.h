#pragma once

#include "RetardData.h"

// One pending delivery and the waiting time it has accumulated.
class Retard
{
public:
    Retard(const RetardData &data, long long startMs) : data(data), lastTick(startMs) {}

    // Adds the time since the last tick (a clock that went back adds
    // nothing) and tells whether the delay has been reached.
    bool update(long long nowMs);

    bool isOverTime() const;
    unsigned long long remainingTime() const;
    // The clock reading at which the delay is reached if the clock only runs
    // on; far in the future for a delay that never ends.
    long long dueAtMs() const;
    const RetardData &getData() const { return data; }

private:
    RetardData data;
    long long lastTick;
    long long elapsed = 0;
};
