/*
 * Gives the user access actions their common path: check the event, find a command in the shared
 * table, exchange its entry with the agent and refresh the screen. Requests and replies use the
 * same table entry, so a caller fills in the command before the exchange and reads it afterwards.
 */
#include "useraccess/UserAccessSteps.h"

#include "AbstractActionObject.h"
#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "common/RefusalPopup.h"
#include "common/UpsCheckedExchange.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"

namespace {

DataClass *tableEntry(AbstractActionObject &action, const char *entryId)
{
    return action.dataClasses() ? action.dataClasses()->dataClassMap.value(QLatin1String(entryId))
                                : nullptr;
}

} // namespace

bool isRun(const AbstractAppEvent *event)
{
    return event && event->eventId() == AppEventNames::EVT_ID_RUN;
}

int eventRow(const AbstractAppEvent *event)
{
    return eventDataText(event).toInt();
}

CommandClass *userAccessCommand(AbstractActionObject &action, const char *entryId,
                                const char *commandName)
{
    return commandOf(tableEntry(action, entryId), QLatin1String(commandName));
}

bool userAccessExchange(AbstractActionObject &action, const char *entryId, const char *commandName,
                        const QString &refusalPopup)
{
    DataClass *found = tableEntry(action, entryId);
    // A missing entry or command ends the call before anything is sent, and without a popup.
    if (!commandOf(found, QLatin1String(commandName)) || !exchangeWithUpsCheck(&action, found))
        return false;
    // Looked up again so that the result comes from the record as the reply left it.
    const int result = agentResultOf(commandOf(found, QLatin1String(commandName)));
    // Only negative results are refusals. A result of -5 with "999" shows a popup and gives false;
    // with an empty text it gives true.
    if (!refusalPopup.isEmpty() && result < 0) {
        action.showErrDialog(failurePopup(result, refusalPopup));
        return false;
    }
    return true;
}

bool showChangedList(AbstractActionObject &action)
{
    // The list is fetched before the reflect, so that the reflect finds the new rows.
    runScheduleAction(action, QLatin1String("ACT_USER_ACCESS_RIGHTS_SETTING_DSP"),
                      USER_ACCESS_SCREEN, QString());
    return sendEntryToView(action, "CMD_ID_REFLECT", USER_ACCESS_SCREEN);
}
