/*
 * Translates logind's sleep signal into handler calls and manages the delay lock around them. The
 * lock is a file descriptor obtained from logind: while a copy is open, sleep is delayed, and
 * closing the last one lets it proceed. A lock is therefore used up by each sleep and requested
 * anew on waking.
 */
#include "LogindSleepReceiver.h"

#include "LogindNames.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>

namespace {
constexpr int kCallTimeoutMs = 5000;
} // namespace

LogindSleepReceiver::LogindSleepReceiver(PMEventSource::Handler handler, const QDBusConnection &bus)
    : handler(std::move(handler)), bus(bus)
{
}

LogindSleepReceiver::~LogindSleepReceiver()
{
    releaseSleepLock();
}

bool LogindSleepReceiver::takeSleepLock()
{
    // A repeated wake signal keeps the lock already held instead of requesting another.
    if (lock.isValid())
        return true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(LogindNames::service, LogindNames::path, LogindNames::interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Sentrel")
         << QStringLiteral("Log out the console before the system sleeps")
         << QStringLiteral("delay");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // Both the reply and the descriptor inside it must be valid before the lock counts as held.
    if (!reply.isValid() || !reply.value().isValid()) {
        qWarning("LogindSleepReceiver: no sleep delay lock from logind: %s",
                 qPrintable(reply.error().message()));
        return false;
    }
    lock = reply.value();
    return true;
}

void LogindSleepReceiver::releaseSleepLock()
{
    // The descriptor closes with its last copy.
    lock = QDBusUnixFileDescriptor();
}

void LogindSleepReceiver::prepareForSleep(bool start)
{
    if (start) {
        // The handler must return before the release, or the machine could suspend while it is
        // still working.
        handler(PMEventSource::SystemWillSleep);
        releaseSleepLock();
    } else {
        handler(PMEventSource::SystemWillPowerOn);
        handler(PMEventSource::SystemHasPoweredOn);
        takeSleepLock();
    }
}
