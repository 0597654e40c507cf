/*
 * Reads either the agent's current warning time or its default, as the event's data text asks, and
 * then shows the setting screen. The two reads use separate entries and commands. The default is
 * copied into the item of the current value, so the screen finds its number in one place whichever
 * read was made.
 */
#include "schedule/ScheduleSettingDspAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "common/UpsCheckedExchange.h"
#include "schedule/ConsoleScheduleClock.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"

ScheduleSettingDspAction::ScheduleSettingDspAction(QObject *parent) : AbstractActionObject(parent)
{
}

ScheduleSettingDspAction::ScheduleSettingDspAction(QLatin1String name,
                                                   InterfaceAppController *controller,
                                                   DataClassController *dataClasses,
                                                   QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleSettingDspAction::execActionEvent(AbstractAppEvent *event)
{
    int number = 0;
    // "1" asks for the default, and so does a negative number. "0", an empty text and a text that
    // is no number all ask for the current value, so a caller without data gets the ordinary
    // display.
    const bool wantDefault = readScheduleNumber(eventDataText(event), &number) && number != 0;
    const QString entryId = wantDefault ? QStringLiteral("DATA_ID_GET_SCHEDULE_DEFAULT_SHUTWARN")
                                        : QStringLiteral("DATA_ID_GET_SCHEDULE_SHUTWARN");
    const QString name = wantDefault ? QStringLiteral("GET_SCHEDULE_DEFAULT_SHUTWARN")
                                     : QStringLiteral("GET_SCHEDULE_SHUTWARN");
    DataClass *found = entry(entryId);
    if (!found)
        return false;
    if (CommandClass *command = commandOf(found, name))
        command->destination = SCHEDULER_COMPONENT;
    if (!exchangeWithUpsCheck(this, found))
        return false;
    if (wantDefault) {
        // The default stands in the shown item; the agent keeps its value
        // until the screen applies. A refused read leaves the item alone.
        const CommandClass *reply = commandOf(found, name);
        // The target belongs to the other entry, not to the one just exchanged, so it is looked up
        // separately and may be missing; then nothing is copied and the screen is still shown.
        CommandClass *current = commandOf(entry(QStringLiteral("DATA_ID_GET_SCHEDULE_SHUTWARN")),
                                          QStringLiteral("GET_SCHEDULE_SHUTWARN"));
        if (reply && current && agentResultOf(reply) == 0)
            current->itemMap[QStringLiteral("ITEM_SCHEDULE_SETTING_GET_SHUTWARN")] =
                reply->itemMap.value(QStringLiteral("ITEM_SCHEDULE_SETTING_DEFAULT_SHUTWARN"))
                    .toInt();
    }
    return sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SCHEDULE_SETTING"));
}
