#pragma once

#include "common/LogRequestAction.h"

// Confirms that the option section was left unchanged.
class DataLogOptionCancelAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogOptionCancelAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
