/*
 * Counts how long one action has been running against its waiting time. The owner passes clock
 * readings in: start and resume set the reference reading, and update and catchUp add the distance
 * from it to the elapsed time. Only update reports that the time is up. A stop or a firing clears
 * the elapsed time, so start has nothing to reset.
 */
#include "TimerAction.h"

#include <QDebug>

#include <algorithm>
#include <limits>

bool TimerAction::update(long long nowMs)
{
    // After a step back, counting goes on from the earlier reading: from 5000 to 4000 adds
    // nothing, then 4500 adds 500.
    if (nowMs > lastTick)
        elapsed += nowMs - lastTick;
    lastTick = nowMs;
    qDebug("WaitTime %lld : ElapsedTime %lld", static_cast<long long>(data.getWaitTime()), elapsed);
    if (static_cast<unsigned long long>(elapsed) < data.getWaitTime())
        return false;
    if (state == STATE_TIMER_RUNNING || state == STATE_TIMER_PAUSED) {
        elapsed = 0;
        state = STATE_TIMER_STOPPED;
    }
    return true;
}

bool TimerAction::startTimer(long long nowMs)
{
    if (state != STATE_TIMER_STOPPED)
        return false;
    state = STATE_TIMER_RUNNING;
    lastTick = nowMs;
    return true;
}

bool TimerAction::stopTimer()
{
    if (state == STATE_TIMER_STOPPED)
        return false;
    state = STATE_TIMER_STOPPED;
    elapsed = 0;
    return true;
}

bool TimerAction::pauseTimer()
{
    if (state != STATE_TIMER_RUNNING)
        return false;
    state = STATE_TIMER_PAUSED;
    return true;
}

bool TimerAction::resumeTimer(long long nowMs)
{
    if (state != STATE_TIMER_PAUSED)
        return false;
    state = STATE_TIMER_RUNNING;
    // The pause is skipped by moving the reference, while the elapsed time from before it is kept.
    lastTick = nowMs;
    return true;
}

bool TimerAction::setData(const TimerActionData &newData)
{
    if (state != STATE_TIMER_STOPPED)
        return false;
    // The incoming settings may carry handle 0, so the action's own is put back.
    const unsigned long long handle = data.getHandle();
    data.setValues(newData);
    data.setHandle(handle);
    return true;
}

long long TimerAction::getRemainingTime() const
{
    const unsigned long long done = static_cast<unsigned long long>(elapsed);
    // Compared first, because the unsigned subtraction would wrap once elapsed passes the waiting
    // time.
    if (done >= data.getWaitTime())
        return 0;
    return static_cast<long long>(data.getWaitTime() - done);
}

long long TimerAction::dueAtMs() const
{
    // Capped well inside the range, so the sum cannot overflow.
    constexpr unsigned long long far = std::numeric_limits<long long>::max() / 4;
    // With a last tick of 10000, 2000 elapsed and a wait of 5000, the result is 13000.
    const unsigned long long done = static_cast<unsigned long long>(elapsed);
    const unsigned long long left = done >= data.getWaitTime() ? 0 : data.getWaitTime() - done;
    return lastTick + static_cast<long long>(std::min(left, far));
}

void TimerAction::catchUp(long long nowMs)
{
    if (state != STATE_TIMER_RUNNING || nowMs <= lastTick)
        return;
    elapsed += nowMs - lastTick;
    lastTick = nowMs;
}
