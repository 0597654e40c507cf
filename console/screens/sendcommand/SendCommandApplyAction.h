#pragma once

#include "AbstractActionObject.h"

// "ACT_COMMAND_SEND_APPLY": sends the typed text, unchanged, to the UPS whose
// id the event carries and leaves the UPS's answer (or "No Response") in
// "ITEM_COMMAND_SEND_RAW". True only when an answer arrived, so the screen
// never shows an earlier answer as the answer to this command.
class SendCommandApplyAction : public AbstractActionObject
{
    Q_OBJECT
public:
    explicit SendCommandApplyAction(QObject *parent = nullptr);
    SendCommandApplyAction(QLatin1String name, InterfaceAppController *controller,
                           DataClassController *dataClasses, QObject *parent = nullptr);

    bool execActionEvent(AbstractAppEvent *event) override;
};
