#pragma once

#include "AbstractActionObject.h"

// The event log screen's PDF output, written by the agent.
class EventLogPdfAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit EventLogPdfAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
