#pragma once

#include "TimerActionData.h"

enum stateTimer
{
    STATE_TIMER_STOPPED = 0,
    STATE_TIMER_RUNNING = 1,
    STATE_TIMER_PAUSED = 2,
};

// One restartable action of the timer service. Only running time counts
// towards the waiting time.
class TimerAction
{
public:
    explicit TimerAction(const TimerActionData &data) : data(data) {}

    // Adds the running time since the last tick (a clock that went back adds
    // nothing). True when the waiting time is reached: the action is then
    // stopped with nothing elapsed, ready to be started again.
    bool update(long long nowMs);

    bool startTimer(long long nowMs);
    bool stopTimer();
    bool pauseTimer();
    bool resumeTimer(long long nowMs);
    // Settings change only while stopped; the handle stays.
    bool setData(const TimerActionData &newData);

    stateTimer getState() const { return state; }
    const TimerActionData &getData() const { return data; }
    unsigned long long getSettingWaitTime() const { return data.getWaitTime(); }
    long long getRemainingTime() const;
    // The clock reading at which a running action reaches its waiting time
    // if the clock only runs on; far in the future for a long wait.
    long long dueAtMs() const;
    // Counts the running time up to nowMs as a tick would, without firing:
    // for the ticks a worker slept through. Never goes back.
    void catchUp(long long nowMs);

private:
    TimerActionData data;
    long long lastTick = 0;
    long long elapsed = 0;
    stateTimer state = STATE_TIMER_STOPPED;
};
