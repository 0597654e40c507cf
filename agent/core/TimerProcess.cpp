#include "TimerProcess.h"

#include "MonotonicClock.h"
#include "QICommuTimer.h"

#include <QTimer>

TimerProcess::TimerProcess(QICommuTimer *target, int tickIntervalMs,
                           std::shared_ptr<const MonotonicClock> clock)
    : target(target), clock(std::move(clock)), timer(new QTimer(this))
{
    timer->setInterval(tickIntervalMs);
    connect(this, &TimerProcess::signalStartloop, timer,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    connect(this, &TimerProcess::signalStoploop, timer, &QTimer::stop);
    connect(timer, &QTimer::timeout, this, &TimerProcess::updateLoop);
    connect(this, &TimerProcess::signalCallEvent, target, &QICommuTimer::slotCallEvent,
            Qt::QueuedConnection);
}

TimerProcess::~TimerProcess()
{
    timer->stop();
    QMutexLocker locker(&lock);
    actions.clear();
}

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
    if (!ticking) {
        ticking = true;
        emit signalStartloop();
    }
    return candidate;
}

bool TimerProcess::deleteTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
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
    return action && action->startTimer(clock->nowMs());
}

bool TimerProcess::stopTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    return action && action->stopTimer();
}

bool TimerProcess::pauseTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    return action && action->pauseTimer();
}

bool TimerProcess::resumeTimerAction(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    TimerAction *action = find(handle);
    return action && action->resumeTimer(clock->nowMs());
}

TimerProcess::ActionState TimerProcess::getTimerActionState(unsigned long long handle)
{
    QMutexLocker locker(&lock);
    const TimerAction *action = find(handle);
    if (!action)
        return {-1, 0, 0};
    return {action->getState(), action->getSettingWaitTime(), action->getRemainingTime()};
}

void TimerProcess::stopLoop()
{
    stopped.exchange(true);
    emit signalStoploop();
    QMutexLocker locker(&lock);
    actions.clear();
}

void TimerProcess::updateLoop()
{
    QMutexLocker locker(&lock);
    if (actions.isEmpty())
        return;
    const long long now = clock->nowMs();
    for (auto it = actions.begin(); it != actions.end() && !stopped.load(); ++it) {
        TimerAction *action = it.value().get();
        if (action->getState() == STATE_TIMER_RUNNING && action->update(now))
            emit signalCallEvent(action->getData());
    }
}
