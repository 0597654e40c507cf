#pragma once

#include <atomic>

// A busy flag that lets one command at a time through; a second caller waits,
// looking again every 100 ms, until the first has left.
class EntryGate
{
public:
    void Enter();
    void Leave();

private:
    std::atomic<bool> busy{false};
};
