/*
 * Runs the exchange of the entry "DATA_ID_SET_ADMIN_INFO" on the run event, then judges the
 * outcome by the command's result text. A negative or unreadable result raises an error popup; any
 * other result sends the view back to the administrator screen and shows a toast.
 */
#include "AdministratorInfoApplyAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "common/RefusalPopup.h"
#include "common/UpsCheckedExchange.h"
#include "sendcommand/EntryToView.h"

AdministratorInfoApplyAction::AdministratorInfoApplyAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

AdministratorInfoApplyAction::AdministratorInfoApplyAction(QLatin1String name,
                                                           InterfaceAppController *controller,
                                                           DataClassController *dataClasses,
                                                           QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool AdministratorInfoApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN || !dataClasses())
        return false;
    DataClass *entry = dataClasses()->dataClassMap.value(QStringLiteral("DATA_ID_SET_ADMIN_INFO"));
    const CommandClass *command =
        entry ? entry->commandMap.value(QStringLiteral("SET_ADMIN_INFO")) : nullptr;
    // The command is checked first, so an entry without it ends here before any exchange starts.
    if (!command || !exchangeWithUpsCheck(this, entry))
        return false;
    bool numeric = false;
    // toInt() yields 0 for text that is no number, which the sign test alone would accept, so the
    // flag makes an empty result fail too.
    const int result = command->result.toInt(&numeric);
    if (!numeric || result < 0) {
        showErrDialog(failurePopup(result, QStringLiteral("999")));
        return false;
    }
    sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_ADMINISTRATOR_INFO"));
    displayToast(QStringLiteral("0"));
    return false;
}
