#pragma once

#include "common/UpsScreenAction.h"

// "ACT_EVENT_ACTION_APPLY": stores the event ids the screen put in DATA_ID_SET_EVENT_ACTION for its
// script, shows the list again and "Submitted"; an agent that refuses gets the error popup instead.
class EventActionApplyAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionApplyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
