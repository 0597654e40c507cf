/*
 * Keeps the timer actions and wakes a worker thread when the earliest running one is due.
 * Operations come from the target's thread and change the map under the lock; the QTimer belongs
 * to the worker, so they reach it only through signals to this same object. Each wake advances the
 * running actions, queues the fired ones to the target and arms the next sleep. The instant slept
 * until is shared, which lets a start tell whether the worker must be woken sooner.
 */
#include "TimerProcess.h"

#include "MonotonicClock.h"
#include "QICommuTimer.h"

#include <QTimer>

#include <algorithm>

namespace {
// The longest single sleep; a longer wait is slept in several.
constexpr long long kLongestSleepMs = 3600 * 1000;
} // namespace

TimerProcess::TimerProcess(QICommuTimer *target, int tickIntervalMs,
                           std::shared_ptr<const MonotonicClock> clock)
    : target(target), clock(std::move(clock)), timer(new QTimer(this)), ticks(tickIntervalMs)
{
    // Single shot, because every wake works out the next sleep afresh.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // These signals loop back to the object itself: emitted on the target's thread, they are
    // queued to the worker's, where the timer may be touched.
    connect(this, &TimerProcess::signalStartloop, this, &TimerProcess::startLoop);
    connect(this, &TimerProcess::signalStoploop, this, &TimerProcess::stopTimer);
    connect(this, &TimerProcess::signalRearm, this, &TimerProcess::rearm);
    connect(timer, &QTimer::timeout, this, &TimerProcess::updateLoop);
    // Queued explicitly, so the slot runs later on the target's thread and not inside updateLoop,
    // which emits while holding the lock.
    connect(this, &TimerProcess::signalCallEvent, target, &QICommuTimer::slotCallEvent,
            Qt::QueuedConnection);
}

TimerProcess::~TimerProcess()
{
    timer->stop();
    QMutexLocker locker(&lock);
    actions.clear();
}

// Call with the lock held and keep it while using the pointer: it is borrowed from the map, and a
// delete could free the action.
TimerAction *TimerProcess::find(unsigned long long handle)
{
    const auto it = actions.constFind(handle);
    return it == actions.constEnd() ? nullptr : it.value().get();
}

unsigned long long TimerProcess::createTimerAction(const TimerActionData &data)
{
    QMutexLocker locker(&lock);
    if (stopped.load())
        return 0;
    // The search goes on from the last handle issued, so a freed handle is not reused at once.
    // With lastHandle 5 and 6 still in use, the new handle is 7.
    const unsigned long long start = lastHandle;
    unsigned long long candidate = start;
    do {
        ++candidate;
        if (candidate == 0)
            ++candidate; // 0 is never a handle
        if (candidate == start) {
            lastHandle = 0;
            return 0; // every handle is taken
        }
    } while (actions.contains(candidate));
    lastHandle = candidate;

    TimerActionData copy(data);
    copy.setHandle(candidate);
    actions.insert(candidate, std::make_shared<TimerAction>(copy));
    // Only the first action asks for the loop; the flag is not cleared afterwards, even when the
    // map becomes empty.
    if (!ticking) {
        ticking = true;
        emit signalStartloop();
    }
    return candidate;
}

bool TimerProcess::deleteTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    // The worker is not told. It wakes at the old instant, finds the action gone and arms for what
    // is left.
    actions.remove(handle);
    return true;
}

bool TimerProcess::updateTimerData(unsigned long long handle, const TimerActionData &data)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    return action && action->setData(data);
}

bool TimerProcess::startTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    if (!action || !action->startTimer(clock->nowMs()))
        return false;
    wakeFor(*action);
    return true;
}

bool TimerProcess::stopTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    // As with a delete, a sleep already armed for this action just ends in a wake that fires
    // nothing for it.
    return action && action->stopTimer();
}

bool TimerProcess::pauseTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    if (!action)
        return false;
    // Must come before the state changes, since catchUp counts for running actions only.
    catchUp(*action); // what the ticks before the pause counted
    return action->pauseTimer();
}

bool TimerProcess::resumeTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    if (!action || !action->resumeTimer(clock->nowMs()))
        return false;
    wakeFor(*action);
    return true;
}

TimerProcess::ActionState TimerProcess::getTimerActionState(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    if (!action)
        return {-1, 0, 0};
    // The worker may have slept through many ticks, so the count is brought up to date before it
    // is read.
    catchUp(*action);
    return {action->getState(), action->getSettingWaitTime(), action->getRemainingTime()};
}

void TimerProcess::stopLoop()
{
    // Set before the lock is taken, so an updateLoop in progress sees it between two actions and
    // gives the lock up early.
    stopped.exchange(true);
    emit signalStoploop();
    QMutexLocker locker(&lock);
    actions.clear();
}

void TimerProcess::updateLoop()
{
    QMutexLocker locker(&lock);
    if (stopped.load())
        return;
    const long long realNow = TickSchedule::realNowMs();
    // A wait of 9000000 ms is slept as 3600000, 3600000 and 1800000; the first two wakes end here.
    if (armedTick != kNone && realNow < armedTick) {
        // A sleep cut at its longest: sleep on.
        timer->start(int(std::min(armedTick - realNow, kLongestSleepMs)));
        return;
    }
    if (!actions.isEmpty()) {
        // One reading serves the whole pass, so all actions are measured against the same instant.
        const long long now = clock->nowMs();
        for (auto it = actions.begin(); it != actions.end() && !stopped.load(); ++it) {
            TimerAction *action = it.value().get();
            // An action that fires is stopped by update, so the arming below no longer counts it.
            if (action->getState() == STATE_TIMER_RUNNING && action->update(now))
                emit signalCallEvent(action->getData());
        }
    }
    armLocked();
}

void TimerProcess::startLoop()
{
    QMutexLocker locker(&lock);
    if (stopped.load() || gridStarted)
        return;
    ticks.start(TickSchedule::realNowMs());
    gridStarted = true;
    // Covers actions started before the grid was, for which wakeFor did nothing.
    armLocked();
}

void TimerProcess::stopTimer()
{
    timer->stop();
}

void TimerProcess::rearm()
{
    QMutexLocker locker(&lock);
    // The signal was queued, so the state is read again: by now the loop may have stopped or
    // nothing may be running.
    if (stopped.load() || armedTick == kNone)
        return;
    const long long realNow = TickSchedule::realNowMs();
    // An instant already past gives a sleep of 0, hence a wake at once.
    timer->start(int(std::clamp(armedTick - realNow, 0LL, kLongestSleepMs)));
}

long long TimerProcess::wakeAt(const TimerAction &action, long long realNow) const
{
    // A clock moved by hand can jump at any time, so a due instant cannot be turned into a length
    // of sleep.
    if (!clock->tracksRealTime())
        return ticks.nextTick(realNow);
    // The action's own due instant rather than the grid's tick after it: a
    // wait of N s ends N s after its start, wherever the start fell between
    // two ticks.
    return std::max(realNow, realNow + (action.dueAtMs() - clock->nowMs()));
}

void TimerProcess::armLocked()
{
    // Takes the earliest wake among the running actions; stopped and paused ones do not count.
    const long long realNow = TickSchedule::realNowMs();
    long long tick = kNone;
    for (const auto &action : actions) {
        if (action->getState() != STATE_TIMER_RUNNING)
            continue;
        const long long due = wakeAt(*action, realNow);
        tick = tick == kNone ? due : std::min(tick, due);
    }
    armedTick = tick;
    if (tick == kNone)
        timer->stop(); // nothing runs: nothing to count until a start
    else
        timer->start(int(std::min(tick - realNow, kLongestSleepMs)));
}

void TimerProcess::wakeFor(const TimerAction &action)
{
    if (!gridStarted)
        return; // the worker arms once it has started the grid
    const long long tick = wakeAt(action, TickSchedule::realNowMs());
    // A later instant needs no signal, as the worker arms again at its next wake. Storing the
    // earlier one at once lets further starts compare with it before the worker has reacted.
    if (armedTick == kNone || tick < armedTick) {
        armedTick = tick;
        emit signalRearm();
    }
}

void TimerProcess::catchUp(TimerAction &action) const
{
    if (!gridStarted || !clock->tracksRealTime())
        return; // every tick ran
    // Turns the last tick's real instant into a reading of the action's clock. With real time
    // 700300, the tick at 700000 and the clock at 20300, the action is counted up to 20000.
    const long long realNow = TickSchedule::realNowMs();
    const long long tick = ticks.lastTick(realNow);
    if (tick != TickSchedule::kNoTick)
        action.catchUp(clock->nowMs() - (realNow - tick));
}
