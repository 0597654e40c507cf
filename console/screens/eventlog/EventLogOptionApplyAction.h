#pragma once

#include "common/LogRequestAction.h"

// Sends the record time the screen stored, then confirms it.
class EventLogOptionApplyAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogOptionApplyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
