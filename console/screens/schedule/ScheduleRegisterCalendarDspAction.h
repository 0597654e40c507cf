#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_CALENDAR_DSP": reads the schedule runs of the month
// the data text starts ("yyyy-MM-dd") for the calendar.
class ScheduleRegisterCalendarDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterCalendarDspAction(QObject *parent = nullptr);
    ScheduleRegisterCalendarDspAction(QLatin1String name, InterfaceAppController *controller,
                                      DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
