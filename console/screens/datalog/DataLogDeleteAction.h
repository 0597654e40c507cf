#pragma once

#include "common/LogRequestAction.h"

// Deletes every record of the data log.
class DataLogDeleteAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogDeleteAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
