/*
 * Sends the stored options and sorts the reply: an out-of-range term gets its own popup, any other
 * result goes through reportNegativeResult(), and a reply that passes both leads to the screen
 * change and the toast.
 */
#include "datalog/DataLogOptionApplyAction.h"

#include "RefusalCodes.h"

DataLogOptionApplyAction::DataLogOptionApplyAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_SET_DATALOG_OPTION"));
    if (!request || exchange(request, Write::BeforeCheck) != Outcome::Answered)
        return false;
    if (worstResult(request) == RefusalCodes::TERM_OUT_OF_RANGE) {
        popup(QStringLiteral("75"));
        return false;
    }
    if (!reportNegativeResult(request))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
    return toast(QStringLiteral("0"));
}
