/*
 * Runs a blocking file read on a worker thread and uses counters to tell whether the last result
 * still holds. Kernel notices and invalidate() raise m_changes; readThen() notes that number
 * before it queues the read and stores it as m_readCovers when the result is back, and current()
 * compares the two. Both threads keep Shared alive through a shared_ptr. Its mutex guards the back
 * pointer that the destructor clears, so a read ending later finds null and drops its result.
 */
#include "AccountsFileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {
std::atomic<AccountsFileWatch *> g_installed{nullptr};

// Whatever can change what a read finds: content, a replacement by rename,
// removal, and the mode (a file that can no longer be read).
constexpr uint32_t kFolderEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CREATE | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR;
} // namespace

// Non-blocking, because takeNotices() reads until nothing is left and would otherwise stall the
// main thread there.
AccountsFileWatch::Shared::Shared(std::string folder)
    : directory(std::move(folder)), notices(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

AccountsFileWatch::Shared::~Shared()
{
    if (notices >= 0)
        ::close(notices);
}

AccountsFileWatch::AccountsFileWatch(std::string directory, std::vector<std::string> names,
                                     Reader reader)
    : m_shared(std::make_shared<Shared>(std::move(directory))), m_names(std::move(names)),
      m_reader(std::move(reader)), m_thread(new QThread), m_worker(new QObject)
{
    if (m_shared->notices < 0)
        qWarning("AccountsFileWatch: no change notices (%s); the accounts file is read before "
                 "each console request",
                 std::strerror(errno));
    m_shared->watch = this;
    m_thread->setObjectName(QStringLiteral("accounts file"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // Queued at once so that notices can gather before the first read; the lambda holds Shared,
    // not this, as it may still run after the watch has gone.
    QMetaObject::invokeMethod(
        m_worker, [shared = m_shared] { shared->watchFolder(); }, Qt::QueuedConnection);
}

AccountsFileWatch::~AccountsFileWatch()
{
    // A failed exchange overwrites its first argument, hence the local copy; the pointer is
    // cleared only if this watch is still the installed one.
    AccountsFileWatch *self = this;
    g_installed.compare_exchange_strong(self, nullptr);
    {
        // Once this lock is released the worker can post nothing more to this object; a report
        // already posted is discarded by Qt along with its receiver.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->watch = nullptr;
    }
    m_thread->quit();
    if (m_thread->wait(STOP_WAIT_MS)) {
        // Deleted only after the thread has ended, since until then its event loop may still be
        // running the worker's calls.
        delete m_worker;
        delete m_thread;
        return;
    }
    // It ends when its read does, or with the process; kept where the
    // process can still reach it, also once the statics are destroyed at
    // the exit (the list itself is never freed).
    static std::mutex leftMutex;
    static auto *leftRunning = new std::vector<std::pair<QThread *, QObject *>>;
    {
        std::lock_guard<std::mutex> lock(leftMutex);
        leftRunning->emplace_back(m_thread, m_worker);
    }
    qWarning("AccountsFileWatch: the read of the accounts file has not ended in %lu ms; the "
             "agent goes on without it",
             STOP_WAIT_MS);
}

AccountsFileWatch *AccountsFileWatch::installed()
{
    return g_installed.load();
}

void AccountsFileWatch::install()
{
    g_installed.store(this);
}

bool AccountsFileWatch::current()
{
    takeNotices();
    // The counters start at 1 and 0, so they differ until a read has been stored.
    return m_readCount > 0 && m_readCovers == m_changes && m_shared->folderWatch.load() >= 0;
}

void AccountsFileWatch::invalidate()
{
    ++m_changes;
}

void AccountsFileWatch::readThen(std::function<void()> then)
{
    takeNotices();
    // Taken before the read is queued. If covers is 1 and a change raises m_changes to 2 during
    // the read, m_readCovers becomes 1 and current() stays false, so that change asks for another
    // read.
    const std::uint64_t covers = m_changes;
    ++m_reading;
    QMetaObject::invokeMethod(
        m_worker,
        [shared = m_shared, reader = m_reader, covers, then = std::move(then)] {
            // Watched before the read begins: a change after it is told of.
            shared->watchFolder();
            // The reader runs without the lock, so a read that hangs cannot block the destructor
            // at the mutex.
            auto read = std::make_shared<UserAccessSetting::FileRead>(reader());
            std::lock_guard<std::mutex> lock(shared->mutex);
            AccountsFileWatch *watch = shared->watch;
            if (!watch)
                return; // the watch went while the read ran
            // Posted with the lock still held: the destructor cannot clear the pointer and go on
            // between the test above and this use.
            QMetaObject::invokeMethod(
                watch,
                [watch, covers, read, then] {
                    watch->m_lastRead = std::move(*read);
                    ++watch->m_readCount;
                    watch->m_readCovers = covers;
                    --watch->m_reading;
                    then();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void AccountsFileWatch::Shared::watchFolder()
{
    if (notices < 0 || folderWatch.load() >= 0)
        return;
    const int watching = ::inotify_add_watch(notices, directory.c_str(), kFolderEvents);
    if (watching < 0) {
        qWarning("AccountsFileWatch: %s cannot be watched (%s); the accounts file is read before "
                 "each console request",
                 directory.c_str(), std::strerror(errno));
        return;
    }
    folderWatch.store(watching);
}

bool AccountsFileWatch::isWatchedName(const char *name) const
{
    for (const std::string &watched : m_names) {
        // Compares only the length of the watched name, so "abc" also matches "abc.tmp".
        if (std::strncmp(name, watched.c_str(), watched.size()) == 0)
            return true;
    }
    return false;
}

void AccountsFileWatch::takeNotices()
{
    if (m_shared->notices < 0)
        return;
    alignas(struct inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_shared->notices, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            // The name that follows the header has a variable, padded length, given by len;
            // stepping by the header alone would land inside the name.
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Notices were lost, so a change is assumed. This event carries no watch number of
                // its own and has to be tested before the comparison below.
                changed = true;
                continue;
            }
            const int folder = m_shared->folderWatch.load();
            if (event->wd != folder)
                continue;
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // The folder went or moved: watched again at the next read.
                if (!(event->mask & IN_IGNORED))
                    ::inotify_rm_watch(m_shared->notices, folder);
                int expected = folder;
                m_shared->folderWatch.compare_exchange_strong(expected, -1);
                changed = true;
            } else if (event->len > 0 && isWatchedName(event->name)) {
                changed = true;
            }
        }
    }
    // A whole batch counts as one change, since current() asks only whether the numbers are equal.
    if (changed)
        ++m_changes;
}
