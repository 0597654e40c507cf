#pragma once

#include "AbstractActionObject.h"

// "ACT_COMMAND_SEND_DSP": fetches the agent's UPS list for the selector, then
// shows the command-sending screen. Acts on any event id.
class SendCommandDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SendCommandDspAction(QObject *parent = nullptr);
    SendCommandDspAction(QLatin1String name, InterfaceAppController *controller,
                         DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
