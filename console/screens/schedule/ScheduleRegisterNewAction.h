#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_NEW": presets the editor to the current date and
// time for a new schedule.
class ScheduleRegisterNewAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterNewAction(QObject *parent = nullptr);
    ScheduleRegisterNewAction(QLatin1String name, InterfaceAppController *controller,
                              DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
