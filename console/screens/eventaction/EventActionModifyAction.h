#pragma once

#include "common/UpsScreenAction.h"

// "ACT_EVENT_ACTION_MODIFY": fetches the event ids of the script whose number is the event's data
// text into ITEM_EVENT_ACTION_EVENT_ID and shows the screen again. True only once a list was
// stored; after any failure the item is empty, so the screen cannot load another script's events.
class EventActionModifyAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit EventActionModifyAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
