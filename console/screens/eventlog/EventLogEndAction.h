#pragma once

#include "common/LogRequestAction.h"

// Closes the search whose handle the screen stored beforehand.
class EventLogEndAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogEndAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
