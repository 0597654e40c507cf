#pragma once

#include "common/UpsScreenAction.h"

// "ACT_EVENT_ACTION_CANCEL": nothing is stored; shows "Canceled".
class EventActionCancelAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionCancelAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
