#pragma once

#include "common/LogRequestAction.h"

// Cancels the option section; the agent is not asked.
class EventLogOptionCancelAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogOptionCancelAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
