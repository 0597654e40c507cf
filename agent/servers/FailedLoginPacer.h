#pragma once

#include "MonotonicClock.h"

#include <QString>

#include <map>

// Paces the answers of failed logins per source (a local or on-host user, a
// remote address), across its connections: each failure takes the next free
// slot of its source, one delay apart, so that one source's parallel
// guessers get no more answers a second than one guesser would, while other
// sources' failures never hold it back; a successful login is never held.
// The first failure of a source is answered one delay after its request
// arrived, whatever the account.
class FailedLoginPacer
{
public:
    static constexpr int DEFAULT_DELAY_MS = 1000;

    // The clock is the caller's and outlives the pacer; none means real time.
    explicit FailedLoginPacer(int delayMs = DEFAULT_DELAY_MS,
                              const MonotonicClock *clock = nullptr);

    // How long from now the reply of a failed login from source is held;
    // receivedMsAgo is how long ago its request arrived.
    int holdFailure(const QString &source, qint64 receivedMsAgo);

private:
    void forgetPast(qint64 now);

    int m_delayMs;
    MonotonicClock m_realTime;
    const MonotonicClock *m_clock;
    std::map<QString, qint64> m_nextSlot;
};
