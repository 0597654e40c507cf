#include "Retarder.h"

#include "MonotonicClock.h"
#include "QICommuRetard.h"

#include <QTimer>

#include <algorithm>

namespace {
// The longest single sleep; a longer wait is slept in several.
constexpr long long kLongestSleepMs = 3600 * 1000;
} // namespace

Retarder::Retarder(QICommuRetard *target, int tickIntervalMs,
                   std::shared_ptr<const MonotonicClock> clock)
    : target(target), clock(std::move(clock)), timer(new QTimer(this)), ticks(tickIntervalMs)
{
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(this, &Retarder::signalStartloop, this, &Retarder::startLoop);
    connect(this, &Retarder::signalStoploop, this, &Retarder::stopTimer);
    connect(this, &Retarder::signalRearm, this, &Retarder::rearm);
    connect(timer, &QTimer::timeout, this, &Retarder::updateLoop);
    // Queued even when both live on one thread: a delivery must never run
    // inside the call that scheduled it.
    connect(this, &Retarder::signalCallEvent, target, &QICommuRetard::slotCallEvent,
            Qt::QueuedConnection);
}

Retarder::~Retarder()
{
    timer->stop();
    QMutexLocker locker(&listLock);
    pending.clear();
}

void Retarder::setRetardProcess(const RetardData &data)
{
    addRetard(std::make_unique<Retard>(data, clock->nowMs()));
}

void Retarder::addRetard(std::unique_ptr<Retard> retard)
{
    QMutexLocker locker(&listLock);
    if (stopped.load())
        return;
    pending.push_back(std::move(retard));
    if (!ticking) {
        ticking = true;
        armedTick = kNone;
        emit signalStartloop();
        return;
    }
    if (armedTick == kNone)
        return; // the worker arms once it has started
    // The worker sleeps until its armed tick: it needs waking only when the
    // new entry falls due before that.
    const long long tick = tickFor(*pending.back(), TickSchedule::realNowMs());
    if (tick < armedTick) {
        armedTick = tick;
        emit signalRearm();
    }
}

long long Retarder::tickFor(const Retard &retard, long long realNow) const
{
    if (!clock->tracksRealTime())
        return ticks.nextTick(realNow);
    return ticks.tickFor(realNow + (retard.dueAtMs() - clock->nowMs()), realNow);
}

void Retarder::armLocked(long long successorDue)
{
    const long long realNow = TickSchedule::realNowMs();
    // Periodic work schedules its next turn as it is served: sleeping until
    // that turn's tick saves a wake-up for the add that follows a delivery.
    long long tick = successorDue == kNone || !clock->tracksRealTime()
                         ? kNone
                         : ticks.tickFor(successorDue, realNow);
    for (const auto &retard : pending) {
        const long long due = tickFor(*retard, realNow);
        tick = tick == kNone ? due : std::min(tick, due);
    }
    if (tick == kNone)
        return;
    armedTick = tick;
    timer->start(int(std::min(tick - realNow, kLongestSleepMs)));
}

void Retarder::startLoop()
{
    QMutexLocker locker(&listLock);
    if (stopped.load() || !ticking)
        return;
    ticks.start(TickSchedule::realNowMs());
    armLocked();
}

void Retarder::rearm()
{
    QMutexLocker locker(&listLock);
    if (stopped.load() || armedTick == kNone)
        return;
    const long long realNow = TickSchedule::realNowMs();
    timer->start(int(std::clamp(armedTick - realNow, 0LL, kLongestSleepMs)));
}

void Retarder::stopTimer()
{
    timer->stop();
}

void Retarder::stopLoop()
{
    stopped.exchange(true);
    emit signalStoploop();
    deleteRetard();
}

void Retarder::deleteRetard()
{
    QMutexLocker locker(&listLock);
    pending.clear();
}

void Retarder::updateLoop()
{
    // A wake short of the armed tick (a sleep cut at its longest) only
    // sleeps on.
    {
        QMutexLocker locker(&listLock);
        if (stopped.load())
            return;
        const long long realNow = TickSchedule::realNowMs();
        if (armedTick != kNone && realNow < armedTick) {
            timer->start(int(std::min(armedTick - realNow, kLongestSleepMs)));
            return;
        }
    }
    const long long successorDue = updateRetard();
    QMutexLocker locker(&listLock);
    if (pending.empty()) {
        ticking = false;
        armedTick = kNone;
        return;
    }
    if (!stopped.load())
        armLocked(successorDue);
}

long long Retarder::updateRetard()
{
    QMutexLocker locker(&listLock);
    long long successorDue = kNone;
    if (pending.empty())
        return successorDue;
    const long long now = clock->nowMs();
    const long long realNow = TickSchedule::realNowMs();
    for (auto it = pending.begin(); it != pending.end() && !stopped.load();) {
        if ((*it)->update(now)) {
            const long long due = realNow + static_cast<long long>(std::min<unsigned long long>(
                                                (*it)->getData().getRetardTime(), kLongestSleepMs));
            successorDue = successorDue == kNone ? due : std::min(successorDue, due);
            emit signalCallEvent((*it)->getData());
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    return successorDue;
}
