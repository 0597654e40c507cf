#pragma once

#include <QMutex>

#include <map>
#include <memory>
#include <string>

// A process-wide lock by name. The constructor blocks until it holds it.
class MutexLock
{
public:
    explicit MutexLock(const std::string &name);
    ~MutexLock();

    MutexLock(const MutexLock &) = delete;
    MutexLock &operator=(const MutexLock &) = delete;

    // Both true when this object does not hold the lock.
    bool lock(unsigned timeout);
    bool failed() const;
    bool unlock();

private:
    struct Entry
    {
        QMutex mutex;
        int users = 0; // objects that refer to the entry
    };

    std::string name;
    Entry *entry = nullptr;
    bool holding = false;

    static std::map<std::string, std::unique_ptr<Entry>> registry;
    static QMutex registryLock;
};
