#pragma once

#include "ICommu.h"
#include "RetardData.h"

#include <QObject>

// What the retarder hands due deliveries to, on the target's own thread.
class QICommuRetard : public QObject, public ICommu
{
    Q_OBJECT

public:
    explicit QICommuRetard(QObject *parent = nullptr) : QObject(parent) {}
    std::string call(std::string to, std::string message) override = 0;

public slots:
    virtual void slotCallEvent(RetardData data) = 0;
};
