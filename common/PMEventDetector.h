#pragma once

#include "PMEventSource.h"

#include <atomic>
#include <memory>
#include <thread>

class PMEventObserver;

// Tells one observer about sleep and wake. Activate starts an observation
// thread that registers with the given source and runs it in 10 ms slices
// until Deactivate; the observer is called on that thread. A null source
// (a system without power notifications) reports nothing.
class PMEventDetector
{
public:
    explicit PMEventDetector(std::unique_ptr<PMEventSource> source);
    ~PMEventDetector();

    PMEventDetector(const PMEventDetector &) = delete;
    PMEventDetector &operator=(const PMEventDetector &) = delete;

    // Meant to be called before Activate.
    void RegisterObserver(PMEventObserver *observer);
    // Always true. Does nothing while already active: a refused registration
    // also stays active until Deactivate.
    bool Activate();
    // Stops observing and waits for the observation thread (at most about one
    // slice plus a running observer call).
    void Deactivate();

private:
    static void ObserveProc(void *detector, unsigned int interval);
    void DoObserve(unsigned int interval);
    bool powerManagementNotify(PMEventSource::MessageType messageType);

    std::atomic<PMEventObserver *> observer{nullptr};
    std::atomic<bool> registered{false};
    std::thread thread;
    std::atomic<bool> active{false};
    std::unique_ptr<PMEventSource> source;
};
