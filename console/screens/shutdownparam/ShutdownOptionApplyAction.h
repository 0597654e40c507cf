#pragma once

#include "shutdownparam/ShutdownOptionAction.h"

// "ACT_OPTION_SETTING_APPLY": sends the eighteen options the screen stored,
// then shows the screen again with the agent's options. "Submitted" and true
// only when the agent stored them; a refusal shows the error popup.
class ShutdownOptionApplyAction : public ShutdownOptionAction
{
    Q_OBJECT
public:
    explicit ShutdownOptionApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
