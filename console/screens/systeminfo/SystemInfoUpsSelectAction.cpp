/*
 * Asks the view to change to the system-information screen and returns what that call reports. The
 * event is left unread, so a null event makes no difference and the UPS it may name is not passed
 * on.
 */
#include "SystemInfoUpsSelectAction.h"

#include "sendcommand/EntryToView.h"

SystemInfoUpsSelectAction::SystemInfoUpsSelectAction(QObject *parent) : AbstractActionObject(parent)
{
}

SystemInfoUpsSelectAction::SystemInfoUpsSelectAction(QLatin1String name,
                                                     InterfaceAppController *controller,
                                                     DataClassController *dataClasses,
                                                     QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SystemInfoUpsSelectAction::execActionEvent(AbstractAppEvent *)
{
    return sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SYSTEM_INFO"));
}
