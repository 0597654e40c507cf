#pragma once

#include "PasswordCheckQueue.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

// Runs the password checks of console logons on threads of their own, so
// that no logon holds up the main thread, which watches the UPS: one at a
// time on "PasswordCheck", in the order PasswordCheckQueue gives, and beside
// it on "PasswordFirst" those of sources that have not guessed lately, so
// that a guess being checked holds none of them back. Results come back to
// the thread that owns this object.
class PasswordChecker : public QObject
{
public:
    enum class Result
    {
        Matched,
        Mismatched,
        // Never checked: too many checks waited.
        Refused
    };
    using Done = std::function<void(Result)>;

    explicit PasswordChecker(const MonotonicClock *clock = nullptr);
    // Waits for the checks that run; the queued ones go unanswered.
    ~PasswordChecker() override;
    PasswordChecker(const PasswordChecker &) = delete;
    PasswordChecker &operator=(const PasswordChecker &) = delete;

    // Queues the check of digest against stored (see StoredPassword.h) for
    // source, on behalf of owner (a console connection); done runs later
    // on this object's thread, Refused at once when the queue is full. It
    // never runs for a check dropped with its owner.
    void check(const QString &source, const std::string &owner, const std::string &stored,
               const std::string &digest, Done done);
    // Drops the checks of owner, which has gone: the waiting ones are not
    // run, the running one's result is not delivered. How many.
    int dropOwner(const std::string &owner);

    // A check of source logged on (one logon at a time can): the source's
    // next check need not wait its second.
    void loggedOn(const QString &source) { m_queue.loggedOn(source); }

    int waiting() const { return m_queue.waiting(); }

private:
    struct Pending
    {
        std::string owner;
        std::string stored;
        std::string digest;
        Done done;
        int lane = -1;
    };
    struct Lane
    {
        QThread thread;
        QObject *worker = nullptr;
        bool firstOnly = false;
        bool running = false;
    };
    void startNext();
    void finish(quint64 id, bool matched);
    void refuse(quint64 id);

    PasswordCheckQueue m_queue;
    std::map<quint64, Pending> m_pending;
    quint64 m_nextId = 1;
    // Refusals are said once until the queue has room again.
    bool m_refusalSaid = false;
    QTimer m_turn;
    Lane m_lanes[2];
};
