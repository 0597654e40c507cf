#pragma once

#include <QByteArray>

// Replaces rename(2) for the whole test program, so a test can break a save
// at the step after the new version has been written: the next call either
// fails or ends the process, and records what the file being renamed held.
namespace FaultyRename {
enum class Fault
{
    None,
    Fail,
    Exit
};

void arm(Fault fault);
// Contents of the source file at the last faulty call.
QByteArray lastSource();
} // namespace FaultyRename
