#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_AGENTLIST_UPDATE_DSP": reads the agent list from the local agent and
// redraws the page; the next refresh follows after five seconds.
class AgentListUpdateDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AgentListUpdateDspAction(QObject *parent = nullptr);
    AgentListUpdateDspAction(QLatin1String name, InterfaceAppController *controller,
                             DataClassController *dataClasses, QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
