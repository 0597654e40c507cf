#pragma once

#include "common/LogRequestAction.h"

// Ends the search whose handle the screen stored beforehand; a lost link
// leaves the console on the screen it is leaving.
class DataLogEndAction : public LogRequestAction
{
    Q_OBJECT
public:
    explicit DataLogEndAction(QObject *parent = nullptr);
    bool execActionEvent(AbstractAppEvent *event) override;
};
