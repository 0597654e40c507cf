/*
 * Sends the shutdown order as it stands in the data table and turns each outcome of the exchange
 * into a message or a return value.
 */
#include "manualoperate/ManualOperateShutdownDelayAction.h"

#include "CommandClass.h"
#include "DataClass.h"

ManualOperateShutdownDelayAction::ManualOperateShutdownDelayAction(QObject *parent)
    : UpsScreenAction(parent)
{
}

bool ManualOperateShutdownDelayAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *order = entry(QStringLiteral("DATA_ID_EXEC_USER_SHUTDOWN"));
    if (!order)
        return false;
    switch (exchange(order, Write::AfterCheck)) {
    // No popup is raised here for these two outcomes; only a missing answer shows one.
    case Outcome::TransportFailed:
    case Outcome::Rejected:
        return false;
    case Outcome::NoAnswer:
        popup(QStringLiteral("23"));
        return false;
    case Outcome::Answered:
        break;
    }
    return reportNegativeResult(order);
}
