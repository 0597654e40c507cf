#pragma once

#include "common/LogRequestAction.h"

// Fetches one page of the open search: the screen sends "count,start".
class EventLogPageAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit EventLogPageAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
