/*
 * Reads the administrator data through an exchange on the entry "DATA_ID_GET_ADMIN_INFO", then has
 * the view show the screen. The exchange must succeed first, so a failed read leaves the current
 * screen as it is.
 */
#include "AdministratorInfoDspAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "DataClassController.h"
#include "common/UpsCheckedExchange.h"
#include "sendcommand/EntryToView.h"

AdministratorInfoDspAction::AdministratorInfoDspAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

AdministratorInfoDspAction::AdministratorInfoDspAction(QLatin1String name,
                                                       InterfaceAppController *controller,
                                                       DataClassController *dataClasses,
                                                       QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool AdministratorInfoDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN || !dataClasses())
        return false;
    DataClass *entry = dataClasses()->dataClassMap.value(QStringLiteral("DATA_ID_GET_ADMIN_INFO"));
    // An id that the table lacks gives a null entry, which is caught before the exchange; the
    // order of these two tests matters.
    if (!entry || !exchangeWithUpsCheck(this, entry))
        return false;
    sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_ADMINISTRATOR_INFO"));
    return false;
}
