/*
 * Delivers systemd-logind's sleep signal to a handler. Registering creates the receiver and
 * connects it to the bus, runFor spins the event loop in which the signal arrives, and
 * deregistering undoes the registration. The receiver pointer doubles as the registered flag, so a
 * second registration is refused until the first is undone.
 */
#include "LogindPowerEventSource.h"

#include "LogindNames.h"
#include "LogindSleepReceiver.h"

#include <QEventLoop>
#include <QTimer>

namespace {
const QString kSignal = QStringLiteral("PrepareForSleep");
} // namespace

LogindPowerEventSource::LogindPowerEventSource(const QDBusConnection &bus) : bus(bus) {}

LogindPowerEventSource::~LogindPowerEventSource()
{
    // Covers a source destroyed while registered; after an earlier deregistration it does nothing.
    deregisterForSystemPower();
}

std::unique_ptr<PMEventSource> LogindPowerEventSource::create()
{
    return create(QDBusConnection::systemBus());
}

std::unique_ptr<PMEventSource> LogindPowerEventSource::create(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return nullptr;
    return std::make_unique<LogindPowerEventSource>(bus);
}

bool LogindPowerEventSource::registerForSystemPower(Handler handler)
{
    if (receiver || !bus.isConnected())
        return false;
    // The bus delivers the signal to the receiver's thread, which is this
    // observation thread, while runFor spins its event loop.
    receiver = new LogindSleepReceiver(std::move(handler), bus);
    if (!bus.connect(LogindNames::service, LogindNames::path, LogindNames::interface, kSignal, QStringLiteral("b"), receiver,
                     SLOT(prepareForSleep(bool)))) {
        delete receiver;
        receiver = nullptr;
        return false;
    }
    // Without the lock the notices still arrive; sleep just does not wait.
    receiver->takeSleepLock();
    return true;
}

void LogindPowerEventSource::runFor(int timeoutMs)
{
    QEventLoop loop;
    // The handler runs inside exec, so a slow one can keep runFor beyond timeoutMs.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void LogindPowerEventSource::deregisterForSystemPower()
{
    if (!receiver)
        return;
    // Disconnecting comes first so that the bus no longer refers to the receiver when it is
    // deleted. Its destructor also gives back the sleep lock.
    bus.disconnect(LogindNames::service, LogindNames::path, LogindNames::interface, kSignal, QStringLiteral("b"), receiver,
                   SLOT(prepareForSleep(bool)));
    delete receiver;
    receiver = nullptr;
}
