#pragma once

#include "common/LogRequestAction.h"

// Fetches the data log's record time and its two record intervals.
class DataLogOptionDspAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogOptionDspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
