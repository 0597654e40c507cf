#include "MutexLock.h"

std::map<std::string, std::unique_ptr<MutexLock::Entry>> MutexLock::registry;
QMutex MutexLock::registryLock;

MutexLock::MutexLock(const std::string &name) : name(name)
{
    {
        QMutexLocker locker(&registryLock);
        auto &slot = registry[name];
        if (!slot)
            slot = std::make_unique<Entry>();
        entry = slot.get();
        ++entry->users;
    }
    entry->mutex.lock();
    holding = true;
}

MutexLock::~MutexLock()
{
    unlock();
    // The name's mutex goes when its last user does, so a second holder
    // never waits on a destroyed mutex.
    QMutexLocker locker(&registryLock);
    if (--entry->users == 0)
        registry.erase(name);
}

bool MutexLock::lock(unsigned)
{
    return !holding;
}

bool MutexLock::failed() const
{
    return !holding;
}

bool MutexLock::unlock()
{
    if (!holding)
        return false;
    holding = false;
    entry->mutex.unlock();
    return true;
}
