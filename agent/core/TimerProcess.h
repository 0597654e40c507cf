#pragma once

#include "TickSchedule.h"
#include "TimerAction.h"

#include <QMap>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class MonotonicClock;
class QICommuTimer;
class QTimer;

// The counting side of the timer service. Lives on a worker thread that
// wakes at the instant the earliest running action is due and advances the
// running actions; a fired action goes to the target as a queued signal.
// The state of an action between wakes is counted on a grid of ticks from
// the first action on. On a clock moved by hand, which gives no notice of
// its moves, the worker wakes on every tick instead. The operations are
// called from the target's thread.
class TimerProcess : public QObject
{
    Q_OBJECT

public:
    struct ActionState
    {
        int state;                   // stateTimer, -1 for a handle not in use
        unsigned long long waitTime; // 0 for a handle not in use
        long long remainingTime;     // 0 for a handle not in use
    };

    TimerProcess(QICommuTimer *target, int tickIntervalMs,
                 std::shared_ptr<const MonotonicClock> clock);
    ~TimerProcess() override;

    // A new stopped action; its handle, or 0 when none could be issued.
    unsigned long long createTimerAction(const TimerActionData &data);
    bool deleteTimerAction(unsigned long long handle);
    bool updateTimerData(unsigned long long handle, const TimerActionData &data);
    bool startTimerAction(unsigned long long handle);
    bool stopTimerAction(unsigned long long handle);
    bool pauseTimerAction(unsigned long long handle);
    bool resumeTimerAction(unsigned long long handle);
    ActionState getTimerActionState(unsigned long long handle);
    // Final: every action is destroyed and nothing is created afterwards.
    void stopLoop();

signals:
    void signalStartloop();
    void signalStoploop();
    void signalRearm();
    void signalCallEvent(TimerActionData data);

private slots:
    void startLoop();
    void stopTimer();
    void updateLoop();
    void rearm();

private:
    static constexpr long long kNone = -1;

    TimerAction *find(unsigned long long handle);
    // Under lock: the running time up to the last tick, which the worker
    // may have slept through.
    void catchUp(TimerAction &action) const;
    // Under lock: wakes the worker when a newly running action falls due
    // before the tick it sleeps until.
    void wakeFor(const TimerAction &action);
    // The real instant at which the worker wakes for a running action.
    long long wakeAt(const TimerAction &action, long long realNow) const;
    // Under lock, on the worker thread.
    void armLocked();

    QICommuTimer *target;
    std::shared_ptr<const MonotonicClock> clock;
    QTimer *timer;
    QMutex lock;
    QMap<unsigned long long, std::shared_ptr<TimerAction>> actions;
    unsigned long long lastHandle = 0;
    TickSchedule ticks;
    // Under lock. ticking: a start has been asked for; gridStarted: the
    // worker has started the grid; armedTick: the instant it sleeps until, kNone
    // while no action runs. The timer is only touched on its thread.
    bool ticking = false;
    bool gridStarted = false;
    long long armedTick = kNone;
    std::atomic<bool> stopped{false};
};
