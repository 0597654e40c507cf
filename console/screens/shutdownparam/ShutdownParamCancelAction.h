#pragma once

#include "shutdownparam/ShutdownParamAction.h"

// "ACT_SHUTDOWN_PARAMETER_SETTING_CANCEL": drops the edits by showing the
// screen again with the agent's values; "Canceled" once it is shown.
class ShutdownParamCancelAction : public ShutdownParamAction
{
    Q_OBJECT
public:
    explicit ShutdownParamCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
