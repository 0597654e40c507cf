#pragma once

#include "common/LogRequestAction.h"

// Shows the event log option with the agent's record time.
class EventLogOptionDspAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogOptionDspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
