#pragma once

#include "MonotonicClock.h"

#include <QString>

#include <map>

// Sources whose connections end without a logon (silent until the request
// time-out, a failed or abandoned handshake, a protocol error, failed logins)
// are refused for a while: the first time for a second, then for twice as
// long each time up to a cap, back to a second once a source has kept quiet
// for as long as the cap. A logon clears its source's penalty, and the source
// counts as known for a while, so that its console keeps a reserve of the
// server. Not thread-safe.
class SourcePenalties
{
public:
    static constexpr qint64 FIRST_MS = 1000;
    static constexpr qint64 LONGEST_MS = 64000;
    static constexpr qint64 KNOWN_FOR_MS = 3600 * 1000;

    // The clock is the caller's and outlives this; none means real time.
    explicit SourcePenalties(const MonotonicClock *clock = nullptr);

    // How long the source is still refused; 0 when it is not.
    qint64 refusedForMs(const QString &source) const;
    // How long its present period of refusal has run; -1 when none runs.
    qint64 refusedSinceMs(const QString &source) const;
    // A connection of source ended without a logon. Returns the length of
    // the period of refusal this begins, or 0 when one already runs (the
    // connections it has open then were admitted before it).
    qint64 endedWithoutLogon(const QString &source);
    void loggedOn(const QString &source);
    // The account the source's logon was made with.
    void loggedOnAs(const QString &source, const QString &account);
    // The account of the source's last logon within KNOWN_FOR_MS; empty when
    // there was none.
    QString accountOf(const QString &source) const;
    // The source logged on within KNOWN_FOR_MS.
    bool isKnown(const QString &source) const;

private:
    struct Entry
    {
        qint64 refusedUntil = 0;
        qint64 periodMs = 0;
        qint64 loggedOnAt = -1;
        QString account;
    };
    void forgetPast(qint64 now);

    MonotonicClock m_realTime;
    const MonotonicClock *m_clock;
    std::map<QString, Entry> m_sources;
};
