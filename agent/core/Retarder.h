#pragma once

#include "Retard.h"
#include "TickSchedule.h"

#include <QMutex>
#include <QObject>

#include <atomic>
#include <list>
#include <memory>

class MonotonicClock;
class QICommuRetard;
class QTimer;

// The waiting side of delayed delivery. Lives on a worker thread and ticks
// while anything is pending; a due entry goes to the target as a queued
// signal, so the delivery itself runs on the target's thread. The ticks keep
// one grid from the start of ticking, but the worker only wakes for the tick
// at which the earliest entry falls due.
// setRetardProcess and stopLoop are called from the target's thread.
class Retarder : public QObject
{
    Q_OBJECT

public:
    Retarder(QICommuRetard *target, int tickIntervalMs,
             std::shared_ptr<const MonotonicClock> clock);
    ~Retarder() override;

    void setRetardProcess(const RetardData &data);
    // Final: pending entries are dropped and nothing is accepted afterwards.
    void stopLoop();

signals:
    void signalStartloop();
    void signalStoploop();
    void signalRearm();
    void signalCallEvent(RetardData data);

private slots:
    void startLoop();
    void stopTimer();
    void updateLoop();
    void rearm();

private:
    static constexpr long long kNone = -1;

    void addRetard(std::unique_ptr<Retard> retard);
    // Delivers the due entries; the earliest instant (real time) at which
    // a successor of one of them, scheduled again with the same delay, could
    // fall due, or kNone when none was delivered.
    long long updateRetard();
    void deleteRetard();
    // Under listLock: the tick at which the entry is due.
    long long tickFor(const Retard &retard, long long realNow) const;
    // Under listLock, on the worker thread: arms the timer for the first
    // tick at which a pending entry, or an expected successor, is due.
    void armLocked(long long successorDue = kNone);

    QICommuRetard *target;
    std::shared_ptr<const MonotonicClock> clock;
    QTimer *timer;
    std::list<std::unique_ptr<Retard>> pending;
    QMutex listLock;
    TickSchedule ticks;
    // Under listLock. ticking: a start has been asked for, cleared when the
    // tick finds the list empty; armedTick: the tick the worker will wake
    // for, kNone until the worker has started the grid. The timer itself is
    // only touched on the worker thread.
    bool ticking = false;
    long long armedTick = kNone;
    std::atomic<bool> stopped{false};
};
