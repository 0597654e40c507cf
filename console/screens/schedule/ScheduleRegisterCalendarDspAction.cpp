/*
 * Turns the month start in the event into a SEARCH_SCHEDULE request, exchanges it with the
 * scheduler and, on success, sends the change command for the schedule screen.
 * ScheduleCalendarDataModel later works the month start out of the request's first argument, so
 * both sides have to use the same look-back from ScheduleCalendarRange.h.
 */
#include "schedule/ScheduleRegisterCalendarDspAction.h"

#include "AbstractAppEvent.h"
#include "AppEventNames.h"
#include "AppEventTransmit.h"
#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "common/UpsCheckedExchange.h"
#include "schedule/ScheduleCalendarRange.h"
#include "schedule/ScheduleSteps.h"
#include "sendcommand/EntryToView.h"

ScheduleRegisterCalendarDspAction::ScheduleRegisterCalendarDspAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterCalendarDspAction::ScheduleRegisterCalendarDspAction(
    QLatin1String name, InterfaceAppController *controller, DataClassController *dataClasses,
    QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterCalendarDspAction::execActionEvent(AbstractAppEvent *event)
{
    const QDateTime monthStart(
        QDate::fromString(eventDataText(event), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    DataClass *found = entry(QStringLiteral("DATA_ID_GET_CALENDAR_LIST"));
    if (!found)
        return false;
    if (CommandClass *command = commandOf(found, QStringLiteral("SEARCH_SCHEDULE"))) {
        command->sendFlags = CommandClass::SEND_ARGUMENTS;
        // For a month starting on 1 April the arguments are 25 March and 1 May, both at midnight.
        // A text that does not parse as a date leaves the month start invalid, and both arguments
        // with it.
        command->argument1 = calendarFetchStart(monthStart);
        // A day past the next month's end is held at its last day.
        command->argument2 = monthStart.addMonths(1);
        command->destination = SCHEDULER_COMPONENT;
    }
    if (!exchangeWithUpsCheck(this, found))
        return false;
    return sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
}
