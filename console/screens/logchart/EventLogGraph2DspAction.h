#pragma once

#include "logchart/EventLogGraphAction.h"

// "ACT_EVENT_LOG_GRAPH2_DSP": for each calendar day from 7 × weeks days ago
// to today, the number of events of each selected type that day, records
// under "ITEM_LOCAL_EVENT_GRAPH2" oldest day first, for the per-day chart.
class EventLogGraph2DspAction : public EventLogGraphAction
{
    Q_OBJECT
public:
    explicit EventLogGraph2DspAction(QObject *parent = nullptr);

protected:
    bool getEventLog(int weeks, int types) override;
};
