#pragma once

#include "common/LogRequestAction.h"

// Frees every data-log search a console left open on the agent.
class DataLogInitAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogInitAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
