#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unordered_map>
#include <vector>

// Writes the INI files' saves on threads of their own, so that a slow disk
// (every save waits until its data is on the disk) never holds the thread
// that watches the UPS. The saves of one file are written one after the other
// in the order they were asked for; different files are written side by side,
// so that a save never waits for another file's flushes (those of the files
// the agent's start writes among them). Work for a file that is still queued,
// not yet begun, takes the place of that queued work: only a file's last
// content is written, and a caller's save waits for no earlier content of the
// same file.
// Each save is the same atomic replacement as a save done at once (written
// beside the file, flushed to the disk, the previous version kept as
// "<path>.back", renamed over the name). Until a queued save is on the disk,
// IniFile::open and IniFile::checkFile see its content, so a value takes
// effect at once. On the thread that installed the writer (the one that
// watches the UPS) they see what it saved afterwards, and a file read once is
// read from memory after that, so that reading settings never waits for the
// disk there; other threads read the disk and refresh that copy. Destroying the writer
// finishes every queued save first.
//
// Once installed, IniFile::close and IniFile::remove hand their work to it;
// without one they do it on the caller's thread.
class IniFileWriter : public QObject
{
    Q_OBJECT

public:
    using Ticket = std::uint64_t;
    using Done = std::function<void(bool ok)>;

    enum class Pending
    {
        None,
        Saved,
        Removed
    };

    explicit IniFileWriter(QObject *parent = nullptr);
    ~IniFileWriter() override;
    IniFileWriter(const IniFileWriter &) = delete;
    IniFileWriter &operator=(const IniFileWriter &) = delete;

    static IniFileWriter *installed();
    // Makes this the writer of IniFile; the destructor takes it back.
    void install();

    // Queue work; each returns its ticket. Safe from any thread.
    Ticket save(const std::string &path, mode_t mode, std::string content);
    // Removes the file and its backup.
    Ticket remove(const std::string &path);
    // The ticket of the newest queued work, 0 before any.
    Ticket lastQueued() const;

    // What path will be once its queued work is done, or, on the thread that
    // installed the writer, what it was when last read or saved: Saved with
    // content and mode, Removed (no file), or None when the writer knows
    // nothing of it. Other threads read the disk, and what they read
    // refreshes the copy.
    Pending pending(const std::string &path, std::string *content, mode_t *mode = nullptr) const;
    // What a read found on the disk (content and mode, or no file), so that
    // later reads come from memory; work queued for path meanwhile has the
    // last word.
    void remember(const std::string &path, bool exists, const std::string &content,
                  mode_t mode = 0);
    // Drops what was remembered of path: its next read goes to the disk (a
    // file that changed behind the agent's back).
    void forget(const std::string &path);

    // Calls done on this object's thread once the work of the tickets after
    // `from` up to `to` has ended, whatever work of other tickets is still
    // queued; ok is false when one of them failed.
    void whenDone(Ticket from, Ticket to, Done done);
    // Blocks until all work up to ticket has ended; for threads other than
    // the one that watches the UPS.
    void waitFor(Ticket ticket);

signals:
    // From the writer's thread: one ticket's work ended.
    void ended(quint64 ticket, bool ok);

private:
    struct Work
    {
        // The newest of the tickets it does, last.
        std::vector<Ticket> tickets;
        std::string path;
        mode_t mode = 0;
        bool remove = false;
        std::string content;
    };
    struct Latest
    {
        Ticket ticket = 0;
        bool removed = false;
        mode_t mode = 0;
        std::string content;
    };
    struct Waiter
    {
        Ticket from = 0;
        Ticket to = 0;
        bool failed = false;
        Done done;
    };

    Ticket queue(Work work);
    void run();
    // The first queued work whose file no thread writes now; end() for none.
    // The caller holds m_mutex.
    std::deque<Work>::iterator nextWork();
    void onEnded(quint64 ticket, bool ok);
    bool failedBetween(Ticket from, Ticket to) const;
    bool handledBetween(Ticket from, Ticket to) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<Work> m_queue;
    std::unordered_map<std::string, Latest> m_latest;
    // What the disk holds, as last read or written by this process, and the
    // thread that reads it from here.
    std::unordered_map<std::string, Latest> m_known;
    std::thread::id m_knownReader;
    Ticket m_lastQueued = 0;
    // Every ticket up to it has ended; those after it that ended too.
    Ticket m_lastEnded = 0;
    std::set<Ticket> m_endedAhead;
    bool m_stopping = false;
    // The files being written now, one thread each.
    std::set<std::string> m_writing;
    int m_idleThreads = 0;
    std::vector<std::thread> m_threads;

    // On this object's thread only.
    std::vector<Waiter> m_waiters;
    // Every ticket up to it has been handled; those after it handled too.
    Ticket m_lastHandled = 0;
    std::set<Ticket> m_handledAhead;
    // Failed tickets whose end has been handled, newest last, so that a
    // waiter asking late still learns of them.
    std::deque<Ticket> m_recentFailures;
};
