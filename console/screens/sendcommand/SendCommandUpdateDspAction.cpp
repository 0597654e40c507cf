/*
 * Keeps the action name answerable without any exchange: construction hands over the controller
 * and the data-class table, and a run touches neither.
 */
#include "SendCommandUpdateDspAction.h"

SendCommandUpdateDspAction::SendCommandUpdateDspAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

SendCommandUpdateDspAction::SendCommandUpdateDspAction(QLatin1String name,
                                                       InterfaceAppController *controller,
                                                       DataClassController *dataClasses,
                                                       QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SendCommandUpdateDspAction::execActionEvent(AbstractAppEvent *)
{
    // False for every event, so a caller cannot take the run for a completed refresh.
    return false;
}
