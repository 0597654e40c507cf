#include "datalog/DataLogOptionApplyAction.h"

namespace {
// The agent's reply code for a term it does not take; any other negative
// code is a plain failure.
constexpr int TERM_REFUSED = -2;
} // namespace

DataLogOptionApplyAction::DataLogOptionApplyAction(QObject *parent) : LogRequestAction(parent) {}

bool DataLogOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_SET_DATALOG_OPTION"));
    if (!request || exchange(request, Write::BeforeCheck) != Outcome::Answered)
        return false;
    if (worstResult(request) == TERM_REFUSED) {
        popup(QStringLiteral("75"));
        return false;
    }
    if (!reportNegativeResult(request))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
    return toast(QStringLiteral("0"));
}
