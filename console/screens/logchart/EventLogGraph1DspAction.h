#pragma once

#include "logchart/EventLogGraphAction.h"

// "ACT_EVENT_LOG_GRAPH1_DSP": the number of events of each selected type
// from local midnight 7 × weeks days ago up to now, one record a type under
// "ITEM_LOCAL_EVENT_GRAPH1", for the event-type chart.
class EventLogGraph1DspAction : public EventLogGraphAction
{
    Q_OBJECT
public:
    explicit EventLogGraph1DspAction(QObject *parent = nullptr);

protected:
    bool getEventLog(int weeks, int types) override;
};
