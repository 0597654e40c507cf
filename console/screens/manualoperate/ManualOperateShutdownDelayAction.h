#pragma once

#include "common/UpsScreenAction.h"

// Orders the agent's computer to shut down after the wait the screen stored. The
// order is confirmed by the reply only: a request that could not be sent shows
// "23", so the user knows to confirm it again, and a refusal shows "999".
// True when the agent accepted the order.
class ManualOperateShutdownDelayAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateShutdownDelayAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
