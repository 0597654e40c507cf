/*
 * Sends the self-test order for the UPS named in the event, redraws the screen and returns whether
 * the order was accepted.
 */
#include "manualoperate/ManualOperateExecSelfTestAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateExecSelfTestAction::ManualOperateExecSelfTestAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateExecSelfTestAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *order = entry(QStringLiteral("DATA_ID_EXEC_SELF_TEST"));
    if (!setFirstArgument(order, {QStringLiteral("EXEC_SELF_TEST")}, eventData(event)))
        return false;
    if (!sendData(order))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_MANUAL_OPERATE"));
    // Negative results mean refusal: a worst result of 0 returns true, -1 returns false, and the
    // screen has been redrawn in both cases.
    return worstResult(order) >= 0;
}

bool ManualOperateExecSelfTestAction::sendData(DataClass *entry)
{
    return reportingExchange(entry);
}
