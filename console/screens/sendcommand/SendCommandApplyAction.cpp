/*
 * Sends the command text typed on the screen to a UPS and shows the answer. The UPS id comes from
 * the event and the text from a local table entry; both become arguments of the request command.
 * After a successful checked exchange, the main view gets two commands, each carrying the screen's
 * entry. A failed exchange returns false before either is sent.
 */
#include "SendCommandApplyAction.h"

#include "AbstractAppData.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventData.h"
#include "common/UpsCheckedExchange.h"
#include "sendcommand/EntryToView.h"

namespace {

const QString RAW_COMMAND_ENTRY = QStringLiteral("DATA_ID_SEND_UPS_RAW_COMMAND");
const QString RAW_COMMAND = QStringLiteral("SEND_UPS_RAW_COMMAND");
const QString ANSWER_ITEM = QStringLiteral("ITEM_COMMAND_SEND_RAW");

// Requires a non-null table, which the caller checks first. A missing entry, command or item gives
// an empty string.
QString typedCommand(DataClassController *table)
{
    const DataClass *local =
        table->dataClassMap.value(QStringLiteral("DATA_LOCAL_ID_COMMAND_SEND"));
    const CommandClass *command =
        local ? local->commandMap.value(QStringLiteral("SET_SEND_COMMAND_LOCALDATA")) : nullptr;
    return command
               ? command->itemMap.value(QStringLiteral("ITEM_SEND_COMMAND_LOCALDATA")).toString()
               : QString();
}

} // namespace

SendCommandApplyAction::SendCommandApplyAction(QObject *parent) : AbstractActionObject(parent) {}

SendCommandApplyAction::SendCommandApplyAction(QLatin1String name,
                                               InterfaceAppController *controller,
                                               DataClassController *dataClasses, QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool SendCommandApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!event || event->eventId() != AppEventNames::EVT_ID_RUN || !dataClasses())
        return false;
    // An event without data gives an empty id and does not stop the action.
    const QString upsId = event->appData()
                              ? ConvertUtils().convToEventData(event->appData()->getData()).value
                              : QString();
    const QString text = typedCommand(dataClasses());

    DataClass *entry = dataClasses()->dataClassMap.value(RAW_COMMAND_ENTRY);
    CommandClass *command = entry ? entry->commandMap.value(RAW_COMMAND) : nullptr;
    // Tested before the arguments are set, so a missing entry or command changes nothing in the
    // table.
    if (!command)
        return false;
    command->argument1 = upsId;
    command->argument2 = text;
    command->destination = QStringLiteral("UPSController");
    // The previous answer must not survive a send that gets none.
    command->itemMap[ANSWER_ITEM] = QString();

    if (!exchangeWithUpsCheck(this, entry))
        return false;
    // The change goes out before the reflect; only the result of the reflect is returned.
    sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_COMMAND_SEND"));
    return sendEntryToView(*this, "CMD_ID_REFLECT", QStringLiteral("SCREEN_ID_COMMAND_SEND"));
}
