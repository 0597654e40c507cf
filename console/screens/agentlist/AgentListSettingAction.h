#pragma once

#include "AbstractActionObject.h"

class DataClassController;

// "ACT_AGENTLIST_SETTING": asks the local agent to look for an agent at the
// address the page wrote; a found agent opens the login dialog.
class AgentListSettingAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit AgentListSettingAction(QObject *parent = nullptr);
    AgentListSettingAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
