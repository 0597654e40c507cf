#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_MODIFY": loads the schedule the data text names
// into the editor.
class ScheduleRegisterModifyAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterModifyAction(QObject *parent = nullptr);
    ScheduleRegisterModifyAction(QLatin1String name, InterfaceAppController *controller,
                                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
