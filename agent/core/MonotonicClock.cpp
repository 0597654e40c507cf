/*
 * Reads std::chrono's steady clock, cut down to whole milliseconds.
 */
#include "MonotonicClock.h"

#include <chrono>

long long MonotonicClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
