#pragma once

// Milliseconds on a clock that never steps: waits are measured with it, so
// setting the system time neither shortens nor stretches them. Tests derive
// from it to drive time by hand.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    virtual long long nowMs() const;
};
