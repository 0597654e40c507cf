#pragma once

#include "common/UpsScreenAction.h"

// "ACT_EVENT_ACTION_NEW": shows the event-action screen; no screen sends it.
class EventActionNewAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionNewAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
