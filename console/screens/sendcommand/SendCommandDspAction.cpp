/*
 * Leaves both steps to showWithUpsList(), so the result is false when the list request fails and
 * otherwise the view's answer to the screen change.
 */
#include "SendCommandDspAction.h"

#include "UpsListScreen.h"

SendCommandDspAction::SendCommandDspAction(QObject *parent) : AbstractActionObject(parent) {}

SendCommandDspAction::SendCommandDspAction(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    // The base constructor takes no data-class table; it is handed over here.
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SendCommandDspAction::execActionEvent(AbstractAppEvent *)
{
    return showWithUpsList(*this, QStringLiteral("SCREEN_ID_COMMAND_SEND"));
}
