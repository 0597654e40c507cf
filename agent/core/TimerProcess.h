#pragma once

#include "TimerAction.h"

#include <QMap>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class MonotonicClock;
class QICommuTimer;
class QTimer;

// The counting side of the timer service. Lives on a worker thread whose
// tick advances the running actions; a fired action goes to the target as a
// queued signal. The operations are called from the target's thread.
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
    void signalCallEvent(TimerActionData data);

private slots:
    void updateLoop();

private:
    TimerAction *find(unsigned long long handle);

    QICommuTimer *target;
    std::shared_ptr<const MonotonicClock> clock;
    QTimer *timer;
    QMutex lock;
    QMap<unsigned long long, std::shared_ptr<TimerAction>> actions;
    unsigned long long lastHandle = 0;
    bool ticking = false; // under lock; the timer is only touched on its thread
    std::atomic<bool> stopped{false};
};
