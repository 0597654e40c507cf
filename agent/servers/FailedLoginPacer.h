#pragma once

#include "MonotonicClock.h"

#include <QString>

#include <map>
#include <string>

// Paces the answers of failed logins across connections. Each failure takes
// the next free slot of its account and of its peer address, one delay apart,
// so that parallel guessers on many connections get no more answers a second
// than one guesser would; a successful login is never held. The first failure
// of an account and address is answered one delay after its request arrived.
class FailedLoginPacer
{
public:
    static constexpr int DEFAULT_DELAY_MS = 1000;

    // The clock is the caller's and outlives the pacer; none means real time.
    explicit FailedLoginPacer(int delayMs = DEFAULT_DELAY_MS,
                              const MonotonicClock *clock = nullptr);

    // How long from now the reply of a failed login is held: loginText is
    // the login command sent to the login controller (its user id names the
    // account), address the peer's, receivedMsAgo how long ago the request
    // arrived.
    int holdFailure(const std::string &loginText, const QString &address, qint64 receivedMsAgo);

    // The user id of a login command; empty when it has none.
    static std::string accountOf(const std::string &loginText);

private:
    void forgetPast(qint64 now);

    int m_delayMs;
    MonotonicClock m_realTime;
    const MonotonicClock *m_clock;
    std::map<std::string, qint64> m_nextSlot;
};
