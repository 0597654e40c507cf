#pragma once

#include "common/UpsScreenAction.h"

// "ACT_ACTION_SETTING_DSP": fetches the agent's scripts and shows the event-action screen with
// them.
class EventActionDspAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionDspAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
