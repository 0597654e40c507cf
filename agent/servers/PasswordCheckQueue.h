#pragma once

#include "MonotonicClock.h"

#include <QString>

#include <deque>
#include <map>
#include <string>
#include <vector>

// The order in which password checks run, each a key derivation of tens of
// milliseconds: bounded before they run, so that no peer decides how much
// of the machine logons take. A source (a local user, a TLS source) has at
// most one check running and starts at most one a second; the sources take
// turns, those that have not guessed a password lately before the rest;
// beyond MAX_WAITING checks a new one is refused. Scheduling only: whoever
// runs the checks asks for the next one.
class PasswordCheckQueue
{
public:
    static constexpr int MAX_WAITING = 48;
    static constexpr int SOURCE_INTERVAL_MS = 1000;
    // A wrong password puts its source behind the others for this long.
    static constexpr int GUESS_MEMORY_MS = 64000;

    // The clock is the caller's and outlives the queue; none means real time.
    explicit PasswordCheckQueue(const MonotonicClock *clock = nullptr);

    // Queues a check; false when it is refused. A check of a source that has
    // not guessed lately takes the place of the newest waiting check of one
    // that has, whose id goes to *displaced (0 when none).
    bool add(quint64 id, const QString &source, const std::string &owner, quint64 *displaced);
    // The check that may start now, marked running; 0 when none may.
    // firstOnly: only of a source that has not guessed lately.
    quint64 takeNext(bool firstOnly = false);
    // How long until a waiting check may start; -1 when none waits or one
    // of each waiting source runs.
    int msUntilNext() const;
    // The check ended; matched tells whether the password was the account's.
    void finished(quint64 id, bool matched);
    // The source's last check logged on: its next need not wait its second.
    void loggedOn(const QString &source);
    // The waiting checks of owner, removed.
    std::vector<quint64> dropOwner(const std::string &owner);

    bool hasGuessed(const QString &source) const;
    int waiting() const { return m_waiting; }

private:
    struct Entry
    {
        quint64 id;
        std::string owner;
    };
    struct Source
    {
        std::deque<Entry> waiting;
        quint64 running = 0;
        long long lastStartMs = 0;
        bool started = false;
    };
    long long now() const { return m_clock->nowMs(); }
    bool mayStart(const Source &source) const;
    void forgetIdle();

    MonotonicClock m_realTime;
    const MonotonicClock *m_clock;
    std::map<QString, Source> m_sources;
    // The sources with waiting checks, in the order of their turns.
    std::deque<QString> m_turns;
    std::map<QString, long long> m_guessedAtMs;
    std::map<quint64, QString> m_runningSource;
    int m_waiting = 0;
};
