#pragma once

#include <functional>

// The wall clock of the scheduler, in milliseconds since 1970, and the
// monotonic clock its waits run on. Tests replace them to drive schedules
// without waiting for real minutes.
namespace ScheduleClock {
long long nowMs();
// Milliseconds of the monotonic clock (the retarder's); with a replaced wall
// clock and no replaced monotonic one, it follows the wall clock, so the two
// never seem to step against each other.
long long steadyMs();
// An empty function restores the system clock.
void setSource(std::function<long long()> source);
void setSteadySource(std::function<long long()> source);
} // namespace ScheduleClock
