#pragma once

#include "common/LogRequestAction.h"

// Sends the data log options the screen stored, then confirms them.
class DataLogOptionApplyAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogOptionApplyAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
