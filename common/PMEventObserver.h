#pragma once

// Told by PMEventDetector when the system is about to sleep and when it
// wakes. Every call arrives on the detector's own thread: an observer that
// touches state of another thread hands the work over itself.
class PMEventObserver
{
public:
    virtual ~PMEventObserver() = default;

    // Asked before an idle sleep; false refuses it. Forced sleep is never asked.
    virtual bool QuerySystemSleep() { return true; }
    virtual void NotifySystemSleepStart() {}
    virtual void NotifySystemResumeStart() {}
    virtual void NotifySystemResumeFinished() {}
};
