/*
 * Sends the administrator screen's entry to the view on the run event, then shows a toast. It
 * looks up no data-class entry, so it needs no check of dataClasses() as the apply and display
 * actions do.
 */
#include "AdministratorInfoCancelAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "sendcommand/EntryToView.h"

AdministratorInfoCancelAction::AdministratorInfoCancelAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

AdministratorInfoCancelAction::AdministratorInfoCancelAction(QLatin1String name,
                                                             InterfaceAppController *controller,
                                                             DataClassController *dataClasses,
                                                             QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool AdministratorInfoCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN)
        return false;
    sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_ADMINISTRATOR_INFO"));
    displayToast(QStringLiteral("1"));
    // The result is false on both paths, so it does not tell whether the screen was sent.
    return false;
}
