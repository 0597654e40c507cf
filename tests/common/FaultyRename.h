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
    // Every call fails until the next arm.
    FailAll,
    Exit
};

void arm(Fault fault);
// Only a rename onto a name ending in target counts; others go through.
void armFor(Fault fault, const QByteArray &target);
// Contents of the source file at the last faulty call.
QByteArray lastSource();
} // namespace FaultyRename
