#include "LogindSleepReceiver.h"

LogindSleepReceiver::LogindSleepReceiver(PMEventSource::Handler handler)
    : handler(std::move(handler))
{
}

void LogindSleepReceiver::prepareForSleep(bool start)
{
    if (start) {
        handler(PMEventSource::SystemWillSleep);
    } else {
        handler(PMEventSource::SystemWillPowerOn);
        handler(PMEventSource::SystemHasPoweredOn);
    }
}
