/*
 * Runs the shared file operation with the save description, the one of the three that puts the UPS
 * id and the locale into the command and shows the progress box.
 */
#include "SystemInfoSaveAction.h"

#include "SystemInfoFileOperation.h"

SystemInfoSaveAction::SystemInfoSaveAction(QObject *parent) : AbstractActionObject(parent) {}

SystemInfoSaveAction::SystemInfoSaveAction(QLatin1String name, InterfaceAppController *controller,
                                           DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SystemInfoSaveAction::execActionEvent(AbstractAppEvent *event)
{
    return runSystemInfoFileOperation(*this, SystemInfoFileOperation::save, event);
}
