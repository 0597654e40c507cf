#pragma once

// Replaces fsync(2) for the whole test program, so a test can hold saves at
// the step that waits for the disk, as a slow disk would, and let them go.
namespace GatedFsync {
// Calls from now on wait until open().
void close();
void open();
// Calls that have reached the gate since the program started.
int arrivals();
// Waits until at least count calls have reached the gate; false after
// timeoutMs.
bool waitForArrivals(int count, int timeoutMs);
} // namespace GatedFsync
