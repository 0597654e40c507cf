#pragma once

#include "common/UpsScreenAction.h"

// Sounds the buzzer of the UPS chosen on the manual operation screen (the
// event's UPS id). A refusal shows "999"; the screen is not redrawn.
class ManualOperateBuzzerTestAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateBuzzerTestAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
