/*
 * Declares an action that does its work in execActionEvent; one constructor takes only a parent,
 * the other also a name, the controller and the data classes.
 */
#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_AGENTLIST_AGENTSELECT": opens the login dialog for the chosen row.
class AgentListAgentSelectAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AgentListAgentSelectAction(QObject *parent = nullptr);
    AgentListAgentSelectAction(QLatin1String name, InterfaceAppController *controller,
                               DataClassController *dataClasses, QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
