#include "Retard.h"

#include <QDebug>

bool Retard::update(long long nowMs)
{
    if (nowMs > lastTick)
        elapsed += nowMs - lastTick;
    lastTick = nowMs;
    qDebug("RetardedTime %lld : ElapsedTime %lld", static_cast<long long>(data.getRetardTime()),
           elapsed);
    return isOverTime();
}

bool Retard::isOverTime() const
{
    return static_cast<unsigned long long>(elapsed) >= data.getRetardTime();
}

unsigned long long Retard::remainingTime() const
{
    return isOverTime() ? 0 : data.getRetardTime() - static_cast<unsigned long long>(elapsed);
}
