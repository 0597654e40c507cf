#pragma once

#include "AbstractActionObject.h"

// "ACT_SYSTEM_INFO_DSP": fetches the agent's UPS list for the selector, then
// shows the system-information screen. Acts on any event id.
class SystemInfoDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SystemInfoDspAction(QObject *parent = nullptr);
    SystemInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                        DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
