#pragma once

// Local minute numbers (as Datetime counts them) and the wall instants they
// stand for in the local zone. At a summer-time change a local minute may not
// exist (spring) or exist twice (autumn); the choice is made here, never left
// to mktime's guess.
namespace LocalMinuteInstant {
// The instant (ms since 1970) a local minute begins at. A minute the spring
// change skips begins at the first instant after the gap; a minute the
// autumn change repeats begins at its first instance not before notBeforeMs
// (the later one when both are before it).
long long instantMs(int minute, long long notBeforeMs);
// The local minute number the instant falls in.
int minuteAt(long long ms);
} // namespace LocalMinuteInstant
