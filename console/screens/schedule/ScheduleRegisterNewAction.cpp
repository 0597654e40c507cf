/*
 * Opens the schedule editor for a new entry without any exchange with the agent. The time comes
 * from ConsoleScheduleClock, goes into the local preset items, and the screen change follows.
 */
#include "schedule/ScheduleRegisterNewAction.h"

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

ScheduleRegisterNewAction::ScheduleRegisterNewAction(QObject *parent) : AbstractActionObject(parent)
{
}

ScheduleRegisterNewAction::ScheduleRegisterNewAction(QLatin1String name,
                                                     InterfaceAppController *controller,
                                                     DataClassController *dataClasses,
                                                     QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterNewAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    // Written before the screen change, so the items already hold the new time. At 2031-03-05
    // 09:07 they become 2031, 3, 5, 9 and 7.
    presetScheduleEditor(dataClasses(), ConsoleScheduleClock::now());
    return sendEntryToView(*this, "CMD_ID_CHANGE", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
}
