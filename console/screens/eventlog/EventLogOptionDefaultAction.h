#pragma once

#include "common/LogRequestAction.h"

// Shows the agent's default event log record time (not applied).
class EventLogOptionDefaultAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogOptionDefaultAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
