#pragma once

#include <QByteArray>

// Replaces write(2) for the whole test program, so a test can hold the writes
// into files whose path begins with a prefix, as a disk that hangs would, and
// let them go, or fail them. Other writes go through.
namespace GatedWrite {
// Writes into files under pathPrefix wait from now on until open().
void close(const QByteArray &pathPrefix);
void open();
// Lets the writes held now go on; later ones are held again.
void pass();
// Writes held since the program started.
int arrivals();
// Waits until at least count writes have been held; false after timeoutMs.
bool waitForArrivals(int count, int timeoutMs);
// Writes into files under pathPrefix fail with EIO from now on, as on a
// failing disk where the file still opens, until heal().
void fail(const QByteArray &pathPrefix);
void heal();
} // namespace GatedWrite
