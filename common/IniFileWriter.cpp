#include "IniFileWriter.h"

#include "CurrentThreadName.h"
#include "IniFile.h"

#include <QMetaObject>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <unistd.h>

namespace {
std::atomic<IniFileWriter *> s_installed{nullptr};
// Enough for any waiter that registers after its saves ended: a console's
// request registers in the same turn of the event loop as its saves.
constexpr size_t RECENT_FAILURES = 256;
// Files written side by side at the most; more wait for a thread.
constexpr size_t MAX_THREADS = 32;
} // namespace

IniFileWriter::IniFileWriter(QObject *parent) : QObject(parent)
{
    // Queued to this object's thread whatever thread emits it.
    connect(this, &IniFileWriter::ended, this, &IniFileWriter::onEnded, Qt::QueuedConnection);
}

IniFileWriter::~IniFileWriter()
{
    IniFileWriter *self = this;
    s_installed.compare_exchange_strong(self, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Whatever was queued is written before the writer goes.
    for (std::thread &thread : m_threads)
        thread.join();
}

IniFileWriter *IniFileWriter::installed()
{
    return s_installed.load();
}

void IniFileWriter::install()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_knownReader = std::this_thread::get_id();
    }
    s_installed.store(this);
}

IniFileWriter::Ticket IniFileWriter::save(const std::string &path, mode_t mode, std::string content)
{
    Work work;
    work.path = path;
    work.mode = mode;
    work.content = std::move(content);
    return queue(std::move(work));
}

IniFileWriter::Ticket IniFileWriter::remove(const std::string &path)
{
    Work work;
    work.path = path;
    work.remove = true;
    return queue(std::move(work));
}

IniFileWriter::Ticket IniFileWriter::queue(Work work)
{
    Ticket ticket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ticket = ++m_lastQueued;
        Latest &latest = m_latest[work.path];
        latest.ticket = ticket;
        latest.removed = work.remove;
        latest.mode = work.mode;
        latest.content = work.content;
        const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                         [&](const Work &each) { return each.path == work.path; });
        if (queued == m_queue.end()) {
            work.tickets.push_back(ticket);
            m_queue.push_back(std::move(work));
        } else {
            // The earlier content would be replaced on the disk at once:
            // only the last is written, in the earlier one's place.
            queued->mode = work.mode;
            queued->remove = work.remove;
            queued->content = std::move(work.content);
            queued->tickets.push_back(ticket);
        }
        // A thread for each file that can be written now, made when the
        // free ones are too few for them.
        const auto runnable = std::count_if(m_queue.begin(), m_queue.end(), [this](const Work &w) {
            return m_writing.count(w.path) == 0;
        });
        if (runnable > m_idleThreads && m_threads.size() < MAX_THREADS)
            m_threads.emplace_back([this, number = m_threads.size() + 1] {
                setCurrentThreadName(("IniWriter " + std::to_string(number)).c_str());
                run();
            });
    }
    m_wake.notify_all();
    return ticket;
}

std::deque<IniFileWriter::Work>::iterator IniFileWriter::nextWork()
{
    return std::find_if(m_queue.begin(), m_queue.end(),
                        [this](const Work &work) { return m_writing.count(work.path) == 0; });
}

IniFileWriter::Ticket IniFileWriter::lastQueued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastQueued;
}

IniFileWriter::Pending IniFileWriter::pending(const std::string &path, std::string *content,
                                              mode_t *mode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_latest.find(path);
    if (found == m_latest.end()) {
        if (std::this_thread::get_id() != m_knownReader)
            return Pending::None;
        found = m_known.find(path);
        if (found == m_known.end())
            return Pending::None;
    }
    if (found->second.removed)
        return Pending::Removed;
    if (content)
        *content = found->second.content;
    if (mode)
        *mode = found->second.mode;
    return Pending::Saved;
}

void IniFileWriter::remember(const std::string &path, bool exists, const std::string &content,
                             mode_t mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_latest.count(path) != 0)
        return;
    Latest &known = m_known[path];
    known.removed = !exists;
    known.mode = mode;
    known.content = exists ? content : std::string();
}

void IniFileWriter::forget(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_known.erase(path);
}

void IniFileWriter::waitFor(Ticket ticket)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_progress.wait(lock, [&] { return m_lastEnded >= ticket; });
}

void IniFileWriter::whenDone(Ticket from, Ticket to, Done done)
{
    if (handledBetween(from, to)) {
        // Ended already: answered on a later turn all the same, so that the
        // caller never sees its callback run inside its own call.
        const bool ok = !failedBetween(from, to);
        QMetaObject::invokeMethod(
            this, [done, ok] { done(ok); }, Qt::QueuedConnection);
        return;
    }
    m_waiters.push_back(Waiter{from, to, failedBetween(from, to), std::move(done)});
}

bool IniFileWriter::handledBetween(Ticket from, Ticket to) const
{
    for (Ticket ticket = std::max(from, m_lastHandled) + 1; ticket <= to; ++ticket) {
        if (m_handledAhead.count(ticket) == 0)
            return false;
    }
    return true;
}

bool IniFileWriter::failedBetween(Ticket from, Ticket to) const
{
    return std::any_of(m_recentFailures.cbegin(), m_recentFailures.cend(),
                       [&](Ticket failed) { return failed > from && failed <= to; });
}

void IniFileWriter::onEnded(quint64 ticket, bool ok)
{
    if (ticket > m_lastHandled)
        m_handledAhead.insert(ticket);
    while (!m_handledAhead.empty() && *m_handledAhead.begin() == m_lastHandled + 1) {
        m_handledAhead.erase(m_handledAhead.begin());
        ++m_lastHandled;
    }
    if (!ok) {
        m_recentFailures.push_back(ticket);
        if (m_recentFailures.size() > RECENT_FAILURES)
            m_recentFailures.pop_front();
    }
    // Taken out first: a callback may register further waiters.
    std::vector<Waiter> due;
    for (auto waiter = m_waiters.begin(); waiter != m_waiters.end();) {
        if (!ok && ticket > waiter->from && ticket <= waiter->to)
            waiter->failed = true;
        if (handledBetween(waiter->from, waiter->to)) {
            due.push_back(std::move(*waiter));
            waiter = m_waiters.erase(waiter);
        } else {
            ++waiter;
        }
    }
    for (Waiter &waiter : due)
        waiter.done(!waiter.failed);
}

void IniFileWriter::run()
{
    for (;;) {
        Work work;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_idleThreads;
            // A file another thread writes now waits for it.
            m_wake.wait(lock, [this] {
                return (m_stopping && m_queue.empty()) || nextWork() != m_queue.end();
            });
            --m_idleThreads;
            const auto next = nextWork();
            if (next == m_queue.end())
                return;
            work = std::move(*next);
            m_queue.erase(next);
            m_writing.insert(work.path);
        }
        bool ok;
        if (work.remove) {
            ok = true;
            for (const std::string &name : {work.path, work.path + ".back"}) {
                if (::unlink(name.c_str()) != 0 && errno != ENOENT)
                    ok = false;
            }
        } else {
            ok = IniFile::writeContent(work.path, work.mode, work.content) == IniFile::RESULT_OK;
        }
        if (!ok)
            qWarning("Settings file %s could not be %s", work.path.c_str(),
                     work.remove ? "removed" : "saved; it keeps its previous content");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto latest = m_latest.find(work.path);
            // The disk holds the newest state now, or, after a failure, the
            // state that reads are to see again.
            if (latest != m_latest.end() && latest->second.ticket == work.tickets.back())
                m_latest.erase(latest);
            if (ok) {
                Latest &known = m_known[work.path];
                known.removed = work.remove;
                known.mode = work.mode;
                known.content = std::move(work.content);
            } else if (work.remove) {
                // One of the two names may be gone: the disk is read again.
                m_known.erase(work.path);
            }
            // A failed save never got as far as its rename, so the disk still
            // holds what is remembered of it: reads stay in memory, and a
            // failing disk does not hold the thread that watches the UPS.
            m_endedAhead.insert(work.tickets.begin(), work.tickets.end());
            while (!m_endedAhead.empty() && *m_endedAhead.begin() == m_lastEnded + 1) {
                m_endedAhead.erase(m_endedAhead.begin());
                ++m_lastEnded;
            }
            m_writing.erase(work.path);
        }
        // The file's next work may go now.
        m_wake.notify_all();
        m_progress.notify_all();
        for (Ticket ticket : work.tickets)
            emit ended(ticket, ok);
    }
}
