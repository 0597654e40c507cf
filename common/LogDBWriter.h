#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class LogDB;

// Writes the queued entries of every LogDB store on a thread of its own, in
// the order each store queued them, so that a thread that appends (the one
// that watches the UPS above all) never opens or writes a day file itself and
// never waits for a busy disk. Each entry keeps the time stamp it was given
// when it was appended. While a store's day file cannot be written its queue
// fills up to its capacity; what it then refuses is counted and reported by
// the store (LogDB::LostCount and its notices), never dropped unsaid.
//
// The stores take turns: a turn writes what the store had queued when it
// began, and entries queued meanwhile wait until each other store with
// entries has had its turn, so a store that gets an entry during every
// write cannot keep the others waiting. A truncation is a series of turns of
// its own, each a short slice of removals behind the entries every store has
// queued when it comes up, so an entry waits for one slice at most however
// many day files go.
//
// Once installed, LogDB::Append hands its flush to the writer; without one
// the appending thread writes. Destroying the writer writes what is queued;
// removals not done by then are left for the next truncation (the next
// start's).
class LogDBWriter
{
public:
    LogDBWriter();
    ~LogDBWriter();
    LogDBWriter(const LogDBWriter &) = delete;
    LogDBWriter &operator=(const LogDBWriter &) = delete;

    static LogDBWriter *installed();
    // Makes this the writer of every store; the destructor takes it back.
    void install();

    // The store has entries queued, or a truncation. Safe from any thread.
    void wake(LogDB *store);
    void wakeForTruncation(LogDB *store);
    // The store goes away: it is no longer written here; returns once the
    // writer has left it.
    void forget(LogDB *store);
    // Blocks until every store woken before has been written.
    void drain();

    // The process stops: from now on a disk that takes no entry may hold
    // the stop for boundMs at most. Once that has passed with entries still
    // unwritten and none written for a second, their number is said on
    // standard error and the process ends at once (under a service manager's
    // stop time-out a longer wait ends in SIGKILL, with the entries lost
    // unsaid). The destructor ends the watch, once all is written.
    void limitStop(int boundMs);
    static constexpr int STOP_BOUND_MS = 10000;
    // Since limitStop: the process ends, and truncations are left to the
    // next start (the loggers that trim once more on their way out, after
    // the writer is gone, would otherwise remove every file on the spot).
    static bool processStops();

private:
    void run();
    void watchStop(std::chrono::steady_clock::time_point deadline);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    struct Turn
    {
        LogDB *store;
        bool truncation;
        // A truncation lets the entries queued by then go first, once.
        bool deferred = false;
        bool operator==(const Turn &other) const
        {
            return store == other.store && truncation == other.truncation;
        }
    };
    void add(const Turn &turn);
    std::deque<Turn> m_pending;
    // The last turn was a slice of removals.
    bool m_sliceSinceWrite = false;
    LogDB *m_current = nullptr;
    bool m_stopping = false;
    std::thread m_thread;
    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    bool m_stopped = false;
    int m_stopBoundMs = 0;
    std::thread m_stopWatch;
};
