#pragma once

#include "common/UpsScreenAction.h"

// "ACT_EVENT_ACTION_DELETE": event actions go with their scripts, so there is nothing to delete
// here; no screen sends it.
class EventActionDeleteAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionDeleteAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
