#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_DSP": reads the agent's schedule list and shows the
// schedule list screen.
class ScheduleRegisterDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterDspAction(QObject *parent = nullptr);
    ScheduleRegisterDspAction(QLatin1String name, InterfaceAppController *controller,
                              DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
