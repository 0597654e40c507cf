#pragma once

#include "common/LogRequestAction.h"

// Switches to the data log screen, also when it is showing.
class DataLogDspAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogDspAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
