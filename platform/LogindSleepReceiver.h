#pragma once

#include "PMEventSource.h"

#include <QObject>

// Receives logind's PrepareForSleep on the thread it lives on and turns it
// into the detector's messages: true is the notice of sleep, false that of
// waking (both wake messages, one after the other).
class LogindSleepReceiver : public QObject
{
    Q_OBJECT

public:
    explicit LogindSleepReceiver(PMEventSource::Handler handler);

public slots:
    void prepareForSleep(bool start);

private:
    PMEventSource::Handler handler;
};
