#pragma once

#include "AbstractActionObject.h"

// "ACT_SCHEDULE_SETTING_CANCEL": shows the agent's warning time again and
// confirms with "Canceled"; no request of its own.
class ScheduleSettingCancelAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit ScheduleSettingCancelAction(QObject *parent = nullptr);
    ScheduleSettingCancelAction(QLatin1String name, InterfaceAppController *controller,
                                DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
