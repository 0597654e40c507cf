#pragma once

#include "common/LogRequestAction.h"

// Fetches the defaults of the data log options.
class DataLogOptionDefaultAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogOptionDefaultAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
