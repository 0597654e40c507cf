#pragma once

#include "UserAccessSetting.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps the console accounts' file off the main thread, which watches the
// UPS: the kernel tells of every change in the settings folder (inotify),
// and the file is read on a thread of its own. An edit by hand still counts
// from the next console request on: before a request that comes after a
// change, the console server has the file read and holds the request until
// the read is done; the accounts store takes what it found. Looking at the
// kernel's notices touches no file. Main thread, but for the read.
class AccountsFileWatch : public QObject
{
public:
    using Reader = std::function<UserAccessSetting::FileRead()>;

    // Watches the files of directory whose names begin with one of names;
    // reader reads them on the watch's thread.
    AccountsFileWatch(std::string directory, std::vector<std::string> names, Reader reader);
    // Finishes the read that runs, waiting STOP_WAIT_MS at most (a disk that
    // hangs must not keep the agent from stopping: such a read is left to
    // end on its own); one still to report is dropped.
    ~AccountsFileWatch() override;
    static constexpr unsigned long STOP_WAIT_MS = 3000;
    AccountsFileWatch(const AccountsFileWatch &) = delete;
    AccountsFileWatch &operator=(const AccountsFileWatch &) = delete;

    static AccountsFileWatch *installed();
    // Makes this the watch the accounts store and the console server use;
    // the destructor takes it back.
    void install();

    // Whether the last read began after every change told of so far. False
    // before the first read, while the folder is not watched (it could not
    // be, or went away) and after invalidate().
    bool current();
    // The next current() is false until a read begun after this.
    void invalidate();
    // Reads on the watch's thread, then keeps what it found and runs then
    // on the main thread.
    void readThen(std::function<void()> then);
    bool reading() const { return m_reading > 0; }

    // The reads done so far, and what the last one found.
    std::uint64_t readCount() const { return m_readCount; }
    const UserAccessSetting::FileRead &lastRead() const { return m_lastRead; }

private:
    // What the watch's thread uses; shared with it, since a read that hangs
    // may outlive the watch.
    struct Shared
    {
        explicit Shared(std::string folder);
        ~Shared();
        // On the watch's thread.
        void watchFolder();

        const std::string directory;
        const int notices; // the inotify descriptor, -1 without one
        std::atomic<int> folderWatch{-1};
        // Where a read that ended reports: the watch while it lives.
        std::mutex mutex;
        AccountsFileWatch *watch = nullptr;
    };

    // Takes the kernel's notices; a change of a watched name counts.
    void takeNotices();
    bool isWatchedName(const char *name) const;

    const std::shared_ptr<Shared> m_shared;
    const std::vector<std::string> m_names;
    const Reader m_reader;
    // Left running, with the worker, when a read does not end in time.
    QThread *m_thread;
    QObject *m_worker;
    // Main thread only.
    std::uint64_t m_changes = 1; // 1: nothing read yet
    std::uint64_t m_readCovers = 0;
    std::uint64_t m_readCount = 0;
    int m_reading = 0;
    UserAccessSetting::FileRead m_lastRead;
};
