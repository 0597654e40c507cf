#pragma once

#include "common/UpsScreenAction.h"

// Changes the buzzer setting of the chosen UPS to the code the screen stored. A
// refusal shows "999"; the screen is redrawn in both cases. True when the UPS
// took the setting.
class ManualOperateBuzzerSettingAction : public UpsScreenAction
{
    Q_OBJECT
public:
    explicit ManualOperateBuzzerSettingAction(QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
