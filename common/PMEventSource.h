#pragma once

#include <functional>

// Where PMEventDetector gets the system's power notifications from. Every
// operation runs on the detector's observation thread: register, then run in
// short slices until the detector stops, then deregister.
class PMEventSource
{
public:
    enum MessageType
    {
        CanSystemSleep,     // idle sleep is coming; the handler's answer allows or refuses it
        SystemWillSleep,    // the system goes to sleep; only acknowledged
        SystemWillPowerOn,  // the system is waking up
        SystemHasPoweredOn, // the system is awake again
    };
    // Returns the answer to the message (true: allow); only CanSystemSleep
    // looks at it.
    using Handler = std::function<bool(MessageType)>;

    virtual ~PMEventSource() = default;

    // False when the system offers no power notifications.
    virtual bool registerForSystemPower(Handler handler) = 0;
    // Hands what has arrived to the handler, waiting at most timeoutMs.
    virtual void runFor(int timeoutMs) = 0;
    virtual void deregisterForSystemPower() = 0;
};
