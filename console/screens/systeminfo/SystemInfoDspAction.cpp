/*
 * Uses the same helper as the command-sending screen, so both follow one order: list request
 * first, then the screen change, whose answer is returned.
 */
#include "SystemInfoDspAction.h"

#include "sendcommand/UpsListScreen.h"

SystemInfoDspAction::SystemInfoDspAction(QObject *parent) : AbstractActionObject(parent) {}

SystemInfoDspAction::SystemInfoDspAction(QLatin1String name, InterfaceAppController *controller,
                                         DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    // Supplies the data-class table, which the base constructor does not take.
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SystemInfoDspAction::execActionEvent(AbstractAppEvent *)
{
    return showWithUpsList(*this, QStringLiteral("SCREEN_ID_SYSTEM_INFO"));
}
