#pragma once

#include "ICommu.h"
#include "TimerActionData.h"

#include <QObject>

// What the timer service hands fired actions to, on the target's own thread.
class QICommuTimer : public QObject, public ICommu
{
    Q_OBJECT

public:
    explicit QICommuTimer(QObject *parent = nullptr) : QObject(parent) {}
    std::string call(std::string to, std::string message) override = 0;

public slots:
    virtual void slotCallEvent(TimerActionData data) = 0;
};
