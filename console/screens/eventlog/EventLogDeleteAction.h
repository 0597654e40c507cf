#pragma once

#include "common/LogRequestAction.h"

// Empties the agent's event log, after the screen's confirmation.
class EventLogDeleteAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogDeleteAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
