#pragma once

#include "common/LogRequestAction.h"

// Tells the user why the period the screen checked is not searched.
class DataLogPeriodDateApplyErrorAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogPeriodDateApplyErrorAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
