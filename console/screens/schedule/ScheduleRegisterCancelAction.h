#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_CANCEL": leaves the editor; the list is shown again
// and "Canceled" confirms it. Nothing goes to the agent.
class ScheduleRegisterCancelAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterCancelAction(QObject *parent = nullptr);
    ScheduleRegisterCancelAction(QLatin1String name, InterfaceAppController *controller,
                                 DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
