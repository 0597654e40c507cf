#pragma once

#include "common/LogRequestAction.h"

// Fetches one page ("count,start") of the open data-log search.
class DataLogPageAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogPageAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
