#pragma once

#include "common/LogRequestAction.h"

// Reports a period the screen found invalid.
class EventLogPeriodDateApplyErrorAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogPeriodDateApplyErrorAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
