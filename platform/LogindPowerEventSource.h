#pragma once

#include "PMEventSource.h"

#include <QDBusConnection>

#include <memory>

class LogindSleepReceiver;

// Power notifications from systemd-logind: its PrepareForSleep signal on the
// system bus. logind sends no question before an idle sleep, so only the
// sleep and wake notices arrive. A delay lock for sleep is held while
// registered, so the system waits for the sleep notice to be handled.
class LogindPowerEventSource : public PMEventSource
{
public:
    explicit LogindPowerEventSource(const QDBusConnection &bus);
    ~LogindPowerEventSource() override;

    // A source on the system bus, or null when there is no system bus (then
    // nothing is reported).
    static std::unique_ptr<PMEventSource> create();
    static std::unique_ptr<PMEventSource> create(const QDBusConnection &bus);

    bool registerForSystemPower(Handler handler) override;
    void runFor(int timeoutMs) override;
    void deregisterForSystemPower() override;

private:
    QDBusConnection bus;
    // Lives on the observation thread, between register and deregister.
    LogindSleepReceiver *receiver = nullptr;
};
