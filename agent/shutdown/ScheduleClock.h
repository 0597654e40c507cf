#pragma once

#include <functional>

// The wall clock of the scheduler, in milliseconds since 1970. Tests replace
// it to drive schedules without waiting for real minutes.
namespace ScheduleClock {
long long nowMs();
// An empty function restores the system clock.
void setSource(std::function<long long()> source);
} // namespace ScheduleClock
