/*
 * Passes the event to the shared runSystemInfoFileOperation() with the export description, whose
 * sendsUpsAndLocale is false, so the UPS id read from the event is not put into the command.
 */
#include "SystemInfoExportAction.h"

#include "SystemInfoFileOperation.h"

SystemInfoExportAction::SystemInfoExportAction(QObject *parent) : AbstractActionObject(parent) {}

SystemInfoExportAction::SystemInfoExportAction(QLatin1String name,
                                               InterfaceAppController *controller,
                                               DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SystemInfoExportAction::execActionEvent(AbstractAppEvent *event)
{
    return runSystemInfoFileOperation(*this, SystemInfoFileOperation::exportSettings, event);
}
