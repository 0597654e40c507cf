#pragma once

#include "Retard.h"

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
// signal, so the delivery itself runs on the target's thread.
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
    void signalCallEvent(RetardData data);

private slots:
    void updateLoop();

private:
    void addRetard(std::unique_ptr<Retard> retard);
    void updateRetard();
    void deleteRetard();

    QICommuRetard *target;
    std::shared_ptr<const MonotonicClock> clock;
    QTimer *timer;
    std::list<std::unique_ptr<Retard>> pending;
    QMutex listLock;
    // Set under listLock when a start has been asked for and cleared when
    // the tick finds the list empty; the timer itself is only touched on the
    // worker thread.
    bool ticking = false;
    std::atomic<bool> stopped{false};
};
