/*
 * Admits one caller by testing and setting the flag in one step.
 */
#include "EntryGate.h"

#include <chrono>
#include <thread>

void EntryGate::Enter()
{
    while (busy.exchange(true))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void EntryGate::Leave()
{
    busy.store(false);
}
