#pragma once

#include "AbstractActionObject.h"

// "ACT_SEND_COMMAND_UPDATE_DSP_ACTION": the command-sending screen has no
// periodic refresh; the name is registered and does nothing.
class SendCommandUpdateDspAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SendCommandUpdateDspAction(QObject *parent = nullptr);
    SendCommandUpdateDspAction(QLatin1String name, InterfaceAppController *controller,
                               DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
