/*
 * Copies the editor's values from the SET_SCHEDULE command into CHECK_SCHEDULE, tests them here
 * and then lets the scheduler judge them. Failed tests and the agent results -1 and -4 end in an
 * error dialog, and -2 and -3 pass the question to the page. Other results start the registration
 * through ACT_SCHEDULE_REGISTER_APPLY, followed by a confirmation to the main view.
 */
#include "schedule/ScheduleRegisterCheckAction.h"

#include "AbstractAppData.h"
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

namespace {

// Ties an item of the check command to the item of the set command that supplies its value. A
// further number for the check needs only another pair in the table below.
struct ItemPair
{
    const char *check;
    const char *set;
};

// The editor's numbers the check carries, in the dictionary's order.
const ItemPair NUMBER_ITEMS[] = {
    {"ITEM_SCHEDULE_REGISTER_CHECK_NUMBER", "ITEM_SCHEDULE_REGISTER_SET_NUMBER"},
    {"ITEM_SCHEDULE_REGISTER_CHECK_OPERATE_ITEM", "ITEM_SCHEDULE_REGISTER_SET_OPERATE_ITEM"},
    {"ITEM_SCHEDULE_REGISTER_CHECK_REPETITION_SETTING",
     "ITEM_SCHEDULE_REGISTER_SET_REPETITION_SETTING"},
    {"ITEM_SCHEDULE_REGISTER_CHECK_REPETITION_DAY", "ITEM_SCHEDULE_REGISTER_SET_REPETITION_DAY"},
    {"ITEM_SCHEDULE_REGISTER_CHECK_ENABLE_SCHEDULE_OPERATION",
     "ITEM_SCHEDULE_REGISTER_SET_ENABLE_SCHEDULE_OPERATION"},
    {"ITEM_SCHEDULE_REGISTER_CHECK_STARTUP_MINUTE", "ITEM_SCHEDULE_REGISTER_SET_STARTUP_MINUTE"},
};

} // namespace

ScheduleRegisterCheckAction::ScheduleRegisterCheckAction(QObject *parent)
    : AbstractActionObject(parent)
{
}

ScheduleRegisterCheckAction::ScheduleRegisterCheckAction(QLatin1String name,
                                                         InterfaceAppController *controller,
                                                         DataClassController *dataClasses,
                                                         QObject *parent)
    : AbstractActionObject(name, controller, parent)
{
    initParam(name, controller, dataClasses, nullptr, nullptr);
}

bool ScheduleRegisterCheckAction::execActionEvent(AbstractAppEvent *event)
{
    Q_UNUSED(event);
    DataClass *found = entry(QStringLiteral("DATA_ID_CHECK_SCHEDULE_REGISTER"));
    CommandClass *check = commandOf(found, QStringLiteral("CHECK_SCHEDULE"));
    const CommandClass *set = commandOf(entry(QStringLiteral("DATA_ID_SET_SCHEDULE_REGISTER")),
                                        QStringLiteral("SET_SCHEDULE"));
    // Both commands are needed, one as source and one as target, so nothing is copied if either is
    // missing.
    if (!check || !set)
        return false;
    // The check entry always mirrors the last confirmed editor state.
    for (const ItemPair &pair : NUMBER_ITEMS)
        check->itemMap[QLatin1String(pair.check)] =
            set->itemMap.value(QLatin1String(pair.set)).toInt();
    check->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_CHECK_EXCEPTION_SETTING")] =
        set->itemMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_SET_EXCEPTION_SETTING"))
            .toString();
    // ScheduleRegisterApplyAction takes its stop date-time from the same function, so the value
    // checked here is the one registered as long as the entry does not change in between.
    const QDateTime stop = enteredStopDateTime(dataClasses());
    check->itemMap[QStringLiteral("ITEM_SCHEDULE_REGISTER_CHECK_STOP_IMPLEMENTATION_DATETIME")] =
        stop;
    // Stops before the exchange, so the agent is not asked about a schedule without a usable stop
    // date-time.
    if (!stop.isValid()) {
        showErrDialog(QStringLiteral("14"));
        return false;
    }
    const int startup =
        check->itemMap
            .value(QStringLiteral("ITEM_SCHEDULE_REGISTER_CHECK_ENABLE_SCHEDULE_OPERATION"))
            .toInt();
    const int minutes =
        check->itemMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_CHECK_STARTUP_MINUTE")).toInt();
    // An enabled start-up needs at least one minute after the stop, as 0 would place it at the
    // stop itself. With start-up disabled, 0 minutes pass.
    if (startup != 0 && minutes == 0) {
        showErrDialog(QStringLiteral("12"));
        return false;
    }
    check->destination = SCHEDULER_COMPONENT;
    if (!exchangeWithUpsCheck(this, found))
        return false;
    // The exchange having succeeded says nothing about the schedule itself; the agent's verdict is
    // this result. Codes without a case of their own, 0 among them, go on to the registration.
    switch (agentResultOf(commandOf(found, QStringLiteral("CHECK_SCHEDULE")))) {
    case -1:
        showErrDialog(QStringLiteral("13"));
        return false;
    case -4:
        // The agent would refuse the registration for the same reason.
        showErrDialog(QStringLiteral("15"));
        return false;
    // Both codes return without registering, so nothing is stored unless the page's answer starts
    // the registration.
    case -2:
    case -3:
        // The page asks; the editor stays filled until the answer.
        sendEntryToView(*this, "CMD_ID_CONFIRM", QStringLiteral("SCREEN_ID_SCHEDULE_REGISTER"));
        return false;
    default:
        break;
    }
    AbstractAppData none{QVariant()};
    // The registration is sent before the confirmation. The return value is that of the
    // confirmation alone; a refusal by the agent is reported by the apply action.
    AppEventTransmit::sendEventToController(QLatin1String("ACT_SCHEDULE_REGISTER_APPLY"),
                                            AppEventNames::EVT_ID_RUN, &none, name(), controller());
    return AppEventTransmit::sendEventToController(
        AppEventNames::VIEW_MAIN, QLatin1String("CMD_ID_CONFIRM_OK"), &none, name(), controller());
}
