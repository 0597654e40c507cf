/*
 * Writes the event's data into the buzzer order, sends it, and redraws the screen once the
 * exchange is answered.
 */
#include "manualoperate/ManualOperateBuzzerSettingAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateBuzzerSettingAction::ManualOperateBuzzerSettingAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateBuzzerSettingAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *order = entry(QStringLiteral("DATA_ID_SET_BUZZER"));
    if (!order)
        return false;
    if (CommandClass *set = command(order, QStringLiteral("SET_BUZZER")))
        set->itemMap[QStringLiteral("ITEM_SET_BUZZER_ONOFF_PORT")] = eventData(event);
    if (exchange(order, Write::AfterCheck) != Outcome::Answered)
        return false;
    // The redraw follows a refusal too, so only this saved value tells the caller whether the
    // setting was taken. An exchange without an answer returns earlier, with no redraw.
    const bool taken = reportNegativeResult(order);
    changeScreen(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
    return taken;
}
