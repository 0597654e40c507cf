#pragma once

#include "AbstractActionObject.h"

// The event log screen's save as an archive, written by the agent.
class EventLogSaveAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit EventLogSaveAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
