/*
 * Writes the event's data into the buzzer test order, sends it, and confirms an accepted test with
 * a toast.
 */
#include "manualoperate/ManualOperateBuzzerTestAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateBuzzerTestAction::ManualOperateBuzzerTestAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateBuzzerTestAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *order = entry(QStringLiteral("DATA_ID_EXEC_BUZZER_TEST"));
    CommandClass *test = command(order, QStringLiteral("EXEC_BUZZER_TEST"));
    if (!test)
        return false;
    // Set before the exchange, since the order is sent from this same entry.
    test->itemMap[QStringLiteral("ITEM_EXEC_BUZZER_PORT")] = eventData(event);
    if (exchange(order, Write::AfterCheck) != Outcome::Answered)
        return false;
    // A refusal ends here, so the toast below appears only for a test that was accepted.
    if (!reportNegativeResult(order))
        return false;
    // The buzzer sounds at the UPS, out of the administrator's hearing.
    return toast(QStringLiteral("7"));
}
