#pragma once

#include "common/LogRequestAction.h"

// Opens the event log screen's search session in the agent.
class EventLogInitAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogInitAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
