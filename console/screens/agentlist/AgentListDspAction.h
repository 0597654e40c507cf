#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_AGENTLIST_DSP": shows the agent list; its first refresh comes after
// one second.
class AgentListDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AgentListDspAction(QObject *parent = nullptr);
    AgentListDspAction(QLatin1String name, InterfaceAppController *controller,
                       DataClassController *dataClasses, QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
