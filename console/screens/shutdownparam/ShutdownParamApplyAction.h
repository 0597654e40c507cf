#pragma once

#include "shutdownparam/ShutdownParamAction.h"

class CommandClass;

// "ACT_SHUTDOWN_PARAMETER_SETTING_APPLY": sends the parameters the screen
// stored to the shutdown controller and the maximum backup time to the UPS
// controller, then shows the screen again with the agent's values.
// "Submitted" only when the agent took both; a refusal shows one error
// popup instead.
class ShutdownParamApplyAction : public ShutdownParamAction
{
    Q_OBJECT
public:
    explicit ShutdownParamApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;

private:
    void keepCloseModes(CommandClass *set) const;
};
