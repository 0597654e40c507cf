#pragma once

#include "common/LogRequestAction.h"

// Opens the search of the period the screen sends ("start,end,upsId", the
// times as yyyy-MM-dd hh:mm:ss.zzz) over every UPS and fetches its first
// page; a second search of the chosen UPS alone gives the statistics and is
// ended at once. The screen pages and later ends the first search.
class DataLogPeriodDateApplyAction : public LogRequestAction
{
    Q_OBJECT
public:
    static constexpr int PAGE_SIZE = 24;

    explicit DataLogPeriodDateApplyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
