#pragma once

#include "common/LogRequestAction.h"

// Switches to the event log screen unless it is showing.
class EventLogDspAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogDspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
