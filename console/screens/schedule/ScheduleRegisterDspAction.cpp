/*
 * Reads the schedules with GET_SCHEDULE_LIST and then moves the view to the list screen. The
 * exchange has to come first, so that the screen change is sent with the new reply in place. A
 * missing entry or a failed exchange returns false and sends no screen change.
 */
#include "schedule/ScheduleRegisterDspAction.h"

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

ScheduleRegisterDspAction::ScheduleRegisterDspAction(QObject *parent) : AbstractActionObject(parent)
{
}

ScheduleRegisterDspAction::ScheduleRegisterDspAction(QLatin1String name,
                                                     InterfaceAppController *controller,
                                                     DataClassController *dataClasses,
                                                     QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterDspAction::execActionEvent(AbstractAppEvent *event)
{
    // The request takes no parameter, so a caller may send any data text; the delete action runs
    // this one with an empty text.
    Q_UNUSED(event);
    DataClass *found = entry(QStringLiteral("DATA_ID_GET_SCHEDULE_LIST"));
    if (!found)
        return false;
    if (CommandClass *command = commandOf(found, QStringLiteral("GET_SCHEDULE_LIST")))
        command->destination = SCHEDULER_COMPONENT;
    if (!exchangeWithUpsCheck(this, found))
        return false;
    return sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
}
