#pragma once

#include "common/LogRequestAction.h"

// Registered under its name for the screen; choosing a UPS needs no request.
class DataLogUpsSelectAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogUpsSelectAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
