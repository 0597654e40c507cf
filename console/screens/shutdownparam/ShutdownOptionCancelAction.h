#pragma once

#include "shutdownparam/ShutdownOptionAction.h"

// "ACT_OPTION_SETTING_CANCEL": sends nothing; shows the option screen again
// with the agent's options and the notice "Canceled".
class ShutdownOptionCancelAction : public ShutdownOptionAction
{
    Q_OBJECT
public:
    explicit ShutdownOptionCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
