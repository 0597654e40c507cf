/*
 * Runs the shared file operation with the import description, which reports success as dialog 53
 * instead of a toast and lists popup 57 for an encrypted archive beside the general failure 51.
 */
#include "SystemInfoImportAction.h"

#include "SystemInfoFileOperation.h"

SystemInfoImportAction::SystemInfoImportAction(QObject *parent) : AbstractActionObject(parent) {}

SystemInfoImportAction::SystemInfoImportAction(QLatin1String name,
                                               InterfaceAppController *controller,
                                               DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SystemInfoImportAction::execActionEvent(AbstractAppEvent *event)
{
    return runSystemInfoFileOperation(*this, SystemInfoFileOperation::importSettings, event);
}
