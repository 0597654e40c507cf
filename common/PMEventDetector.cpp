/*
 * Runs a power event source on a thread of its own and translates its messages into observer
 * calls. Activate starts the thread, which registers, pumps the source while active is set and
 * then deregisters; Deactivate and the destructor clear active and join.
 */
#include "PMEventDetector.h"

#include "CurrentThreadName.h"
#include "PMEventObserver.h"

namespace {
constexpr unsigned int kSliceMs = 10;
}

PMEventDetector::PMEventDetector(std::unique_ptr<PMEventSource> source) : source(std::move(source))
{
}

PMEventDetector::~PMEventDetector()
{
    // Cleared first, so messages arriving in the last slice get the default answers instead of
    // reaching the observer.
    observer = nullptr;
    active = false;
    if (thread.joinable())
        thread.join();
}

void PMEventDetector::RegisterObserver(PMEventObserver *newObserver)
{
    observer = newObserver;
}

bool PMEventDetector::Activate()
{
    if (active || registered)
        return true;
    // Deactivate has joined any earlier thread; assigning over a joinable one
    // would end the process.
    if (thread.joinable())
        thread.join();
    active = true;
    thread = std::thread(&PMEventDetector::ObserveProc, this, kSliceMs);
    return true;
}

// Not to be called from an observer method: those run on the very thread that is joined here.
void PMEventDetector::Deactivate()
{
    active = false;
    if (thread.joinable())
        thread.join();
}

void PMEventDetector::ObserveProc(void *detector, unsigned int interval)
{
    setCurrentThreadName("PMEventDetector");
    if (detector)
        static_cast<PMEventDetector *>(detector)->DoObserve(interval);
}

void PMEventDetector::DoObserve(unsigned int interval)
{
    if (!source)
        return;
    // The handler captures this, which stays valid because the destructor joins the thread before
    // the members go.
    const bool ok = source->registerForSystemPower(
        [this](PMEventSource::MessageType type) { return powerManagementNotify(type); });
    if (!ok)
        return;
    registered = true;
    while (active)
        source->runFor(static_cast<int>(interval));
    source->deregisterForSystemPower();
    registered = false;
}

bool PMEventDetector::powerManagementNotify(PMEventSource::MessageType messageType)
{
    PMEventObserver *current = observer;
    switch (messageType) {
    case PMEventSource::CanSystemSleep:
        // Without an observer nobody objects, so idle sleep is allowed.
        return !current || current->QuerySystemSleep();
    case PMEventSource::SystemWillSleep:
        if (current)
            current->NotifySystemSleepStart();
        return true;
    case PMEventSource::SystemWillPowerOn:
        if (current)
            current->NotifySystemResumeStart();
        return true;
    case PMEventSource::SystemHasPoweredOn:
        if (current)
            current->NotifySystemResumeFinished();
        return true;
    }
    return true;
}
