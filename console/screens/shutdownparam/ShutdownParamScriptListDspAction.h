#pragma once

#include "common/UpsScreenAction.h"

// "ACT_SHUTDOWN_PARAMETER_SETTING_SCRIPT_LIST": reads the agent's shutdown
// scripts for the script list, then shows the screen the event names again.
class ShutdownParamScriptListDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ShutdownParamScriptListDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
