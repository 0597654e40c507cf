#pragma once

// Milliseconds on a clock that never steps: waits are measured with it, so
// setting the system time neither shortens nor stretches them. Tests derive
// from it to drive time by hand.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    virtual long long nowMs() const;
    // Whether the clock runs with real time. One moved by hand gives no
    // notice of its moves, so a waiter cannot sleep until a due instant on
    // it and looks at it on every tick instead.
    virtual bool tracksRealTime() const { return true; }
};
