#include "AccountsFileWatch.h"

#include "IniFile.h"

#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<AccountsFileWatch *> g_installed{nullptr};

// File times have the kernel's coarse tick: a change made within the tick of
// a read, leaving the size alike, would show the same stamp. Until the file
// is this much older it is read again at every look.
constexpr time_t kYoungSeconds = 2;
} // namespace

AccountsFileWatch::AccountsFileWatch(std::string path, mode_t mode)
    : m_path(std::move(path)), m_mode(mode), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("accounts file"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

AccountsFileWatch::~AccountsFileWatch()
{
    AccountsFileWatch *self = this;
    g_installed.compare_exchange_strong(self, nullptr);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

AccountsFileWatch *AccountsFileWatch::installed()
{
    return g_installed.load();
}

void AccountsFileWatch::install()
{
    g_installed.store(this);
}

AccountsFileWatch::State AccountsFileWatch::state() const
{
    QMutexLocker locker(&m_lock);
    return m_state;
}

void AccountsFileWatch::look()
{
    const FileStamp stamp = FileStamp::of(m_path);
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool young = stamp.present && now.tv_sec - stamp.modified.tv_sec <= kYoungSeconds;
    if (m_looked && stamp == m_lastStamp && !young)
        return;
    // Read off the main thread, the content is kept by the settings writer,
    // which then serves it there from memory (a save still queued for the
    // file has the last word).
    IniFile::fileinfo info;
    const int opened = IniFile::open(m_path.c_str(), &info, m_mode);
    IniFile::close(&info);
    const bool changed = !m_looked || stamp != m_lastStamp;
    m_lastStamp = stamp;
    m_looked = true;
    QMutexLocker locker(&m_lock);
    ++m_state.generation;
    m_state.opened = opened;
    if (changed)
        ++m_state.fileVersion;
}

void AccountsFileWatch::lookThen(std::function<void()> then)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, then = std::move(then)] {
            look();
            QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
