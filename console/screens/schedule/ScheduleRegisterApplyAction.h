#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_APPLY": registers the edited schedule, shows the
// list again and "Submitted" only when the agent stored it.
class ScheduleRegisterApplyAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterApplyAction(QObject *parent = nullptr);
    ScheduleRegisterApplyAction(QLatin1String name, InterfaceAppController *controller,
                                DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
