#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_SETTING_APPLY": sends the entered warning time; the screen is
// shown again with the agent's value, and "Submitted" only when it took it.
class ScheduleSettingApplyAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleSettingApplyAction(QObject *parent = nullptr);
    ScheduleSettingApplyAction(QLatin1String name, InterfaceAppController *controller,
                               DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
