#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_REGISTER_CHECK": checks the confirmed editor entry here and
// at the agent, then reports, asks about a collision or registers it.
class ScheduleRegisterCheckAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleRegisterCheckAction(QObject *parent = nullptr);
    ScheduleRegisterCheckAction(QLatin1String name, InterfaceAppController *controller,
                                DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
