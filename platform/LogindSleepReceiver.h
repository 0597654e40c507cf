#pragma once

#include "PMEventSource.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// Receives logind's PrepareForSleep on the thread it lives on and turns it
// into the detector's messages: true is the notice of sleep, false that of
// waking (both wake messages, one after the other). While it holds logind's
// delay lock for sleep, logind waits for the sleep notice to be handled
// (up to its own limit) before the machine suspends; the lock is given back
// once the handler has returned, and taken again after waking.
class LogindSleepReceiver : public QObject
{
    Q_OBJECT

public:
    LogindSleepReceiver(PMEventSource::Handler handler, const QDBusConnection &bus);
    ~LogindSleepReceiver() override;

    // Asks logind for the delay lock; false when it gives none (the notices
    // still arrive, but sleep does not wait for them).
    bool takeSleepLock();
    void releaseSleepLock();
    bool holdsSleepLock() const { return lock.isValid(); }

public slots:
    void prepareForSleep(bool start);

private:
    PMEventSource::Handler handler;
    QDBusConnection bus;
    QDBusUnixFileDescriptor lock;
};
