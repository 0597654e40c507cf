#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_DELETE": erases the schedule the data text names,
// shows the list again and "Deleted" only when the agent erased it.
class ScheduleRegisterDeleteAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterDeleteAction(QObject *parent = nullptr);
    ScheduleRegisterDeleteAction(QLatin1String name, InterfaceAppController *controller,
                                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
