#include "Retarder.h"

#include "MonotonicClock.h"
#include "QICommuRetard.h"

#include <QTimer>

Retarder::Retarder(QICommuRetard *target, int tickIntervalMs,
                   std::shared_ptr<const MonotonicClock> clock)
    : target(target), clock(std::move(clock)), timer(new QTimer(this))
{
    timer->setInterval(tickIntervalMs);
    connect(this, &Retarder::signalStartloop, timer,
            static_cast<void (QTimer::*)()>(&QTimer::start));
    connect(this, &Retarder::signalStoploop, timer, &QTimer::stop);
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
        emit signalStartloop();
    }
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
    updateRetard();
    QMutexLocker locker(&listLock);
    if (pending.empty()) {
        timer->stop();
        ticking = false;
    }
}

void Retarder::updateRetard()
{
    QMutexLocker locker(&listLock);
    if (pending.empty())
        return;
    const long long now = clock->nowMs();
    for (auto it = pending.begin(); it != pending.end() && !stopped.load();) {
        if ((*it)->update(now)) {
            emit signalCallEvent((*it)->getData());
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}
