#pragma once

#include "common/LogRequestAction.h"

// Opens a search of the period the screen sends ("start,end", each
// yyyy-MM-dd hh:mm:ss.zzz) and fetches its first page.
class EventLogPeriodDateApplyAction : public LogRequestAction
{
    Q_OBJECT
public:
    static constexpr int PAGE_SIZE = 24;

    explicit EventLogPeriodDateApplyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
