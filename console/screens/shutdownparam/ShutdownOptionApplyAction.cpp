#include "shutdownparam/ShutdownOptionApplyAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "common/RefusalPopup.h"

ShutdownOptionApplyAction::ShutdownOptionApplyAction(QObject *parent) : ShutdownOptionAction(parent)
{
}

bool ShutdownOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *options = entry(QStringLiteral("DATA_ID_SET_SHUTDOWN_OPTION"));
    const CommandClass *set = command(options, QStringLiteral("SET_SHUTDOWN_OPTION"));
    if (!set || exchange(options, Write::AfterCheck) != Outcome::Answered)
        return false;
    // A refusal leaves the agent's options as they were; the redisplay shows
    // them.
    bool numeric = false;
    const int result = set->result.toInt(&numeric);
    const bool stored = result == 0 && numeric;
    if (!redisplay())
        return false; // the failed redisplay has been reported
    if (!stored) {
        popup(failedWritePopup(result, QStringLiteral("999")));
        return false;
    }
    return toast(QStringLiteral("0"));
}
