/*
 * Carries each password check from the caller to one of two worker threads and its result back.
 * check() files the request in m_pending under a fresh id and gives that id to m_queue;
 * startNext() hands the ids the queue releases to idle lanes, and finish() frees the lane, answers
 * the caller and calls startNext() again. The queue decides the order while m_pending keeps the
 * data, so both must know an id for as long as it waits. Only the password comparison runs on a
 * worker thread.
 */
#include "PasswordChecker.h"

#include "StoredPassword.h"

#include <QDebug>

#include <algorithm>

PasswordChecker::PasswordChecker(const MonotonicClock *clock) : m_queue(clock)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, [this] { startNext(); });
    const char *const names[] = {"PasswordCheck", "PasswordFirst"};
    for (int i = 0; i < 2; ++i) {
        Lane &lane = m_lanes[i];
        lane.firstOnly = i == 1;
        lane.worker = new QObject;
        lane.thread.setObjectName(QString::fromLatin1(names[i]));
        lane.worker->moveToThread(&lane.thread);
        // Not niced: beside a host's own busy peers a niced check would
        // starve, and every logon with it.
        lane.thread.start();
    }
}

PasswordChecker::~PasswordChecker()
{
    for (Lane &lane : m_lanes) {
        // quit() takes effect once the check that runs has returned, and the worker may be deleted
        // from here only after its thread has ended.
        lane.thread.quit();
        lane.thread.wait();
        delete lane.worker;
    }
}

void PasswordChecker::check(const QString &source, const std::string &owner,
                            const std::string &stored, const std::string &digest, Done done)
{
    const quint64 id = m_nextId++;
    quint64 displaced = 0;
    if (!m_queue.add(id, source, owner, &displaced)) {
        if (!m_refusalSaid)
            qWarning("Password checks: %d wait; logons are refused unchecked until there is room "
                     "(the last from %s)",
                     m_queue.waiting(), qPrintable(source));
        m_refusalSaid = true;
        done(Result::Refused);
        return;
    }
    // Filed before refuse() and startNext(): a callback run by refuse() may come back into check()
    // and start this very id, which must find its data.
    m_pending[id] = {owner, stored, digest, std::move(done)};
    if (displaced != 0)
        refuse(displaced);
    startNext();
}

void PasswordChecker::refuse(quint64 id)
{
    const auto found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    const Done done = std::move(found->second.done);
    m_pending.erase(found);
    if (done)
        done(Result::Refused);
}

int PasswordChecker::dropOwner(const std::string &owner)
{
    const std::vector<quint64> dropped = m_queue.dropOwner(owner);
    for (const quint64 id : dropped)
        m_pending.erase(id);
    int count = int(dropped.size());
    for (auto &pending : m_pending) {
        if (pending.second.owner == owner && pending.second.done) {
            // A running check keeps its entry, with an empty callback, because finish() reads the
            // lane from it; without the entry the lane would stay marked busy.
            pending.second.done = nullptr;
            ++count;
        }
    }
    return count;
}

void PasswordChecker::startNext()
{
    // With 48 places the warning is armed again below 24 waiting, so a queue that hovers near full
    // does not warn at every refusal.
    if (m_queue.waiting() < PasswordCheckQueue::MAX_WAITING / 2)
        m_refusalSaid = false;
    bool idle = false;
    for (int i = 0; i < 2; ++i) {
        Lane &lane = m_lanes[i];
        if (lane.running)
            continue;
        const quint64 id = m_queue.takeNext(lane.firstOnly);
        if (id == 0) {
            idle = true;
            continue;
        }
        lane.running = true;
        Pending &pending = m_pending[id];
        pending.lane = i;
        QMetaObject::invokeMethod(
            lane.worker, [this, id, stored = pending.stored, digest = pending.digest] {
                const bool matched = storedPasswordMatches(stored, digest);
                // Dropped when this object has gone meanwhile.
                QMetaObject::invokeMethod(this, [this, id, matched] { finish(id, matched); });
            });
    }
    // With both lanes busy no timer is needed: the finish() of either comes back here.
    if (!idle)
        return;
    // The sources that wait may start again once their second is over.
    const int due = m_queue.msUntilNext();
    if (due >= 0)
        m_turn.start(std::max(1, due));
}

void PasswordChecker::finish(quint64 id, bool matched)
{
    m_queue.finished(id, matched);
    const auto found = m_pending.find(id);
    if (found != m_pending.end()) {
        if (found->second.lane >= 0)
            m_lanes[found->second.lane].running = false;
        // The lane and the entry are released first, so that a check() made from within the
        // callback can use the lane at once.
        const Done done = std::move(found->second.done);
        m_pending.erase(found);
        if (done)
            done(matched ? Result::Matched : Result::Mismatched);
    }
    startNext();
}
