#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_SETTING_DSP": reads the warning time before a scheduled
// shutdown (the agent's current value, or its default when the data text is a
// number other than 0) and shows the schedule setting screen.
class ScheduleSettingDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleSettingDspAction(QObject *parent = nullptr);
    ScheduleSettingDspAction(QLatin1String name, InterfaceAppController *controller,
                             DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
