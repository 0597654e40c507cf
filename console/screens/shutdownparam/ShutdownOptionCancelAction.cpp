/*
 * The redisplay comes first, and the notice follows only if it succeeded; otherwise the result is
 * false.
 */
#include "shutdownparam/ShutdownOptionCancelAction.h"

ShutdownOptionCancelAction::ShutdownOptionCancelAction(QObject *parent)
    : ShutdownOptionAction(parent)
{
}

bool ShutdownOptionCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !redisplay())
        return false;
    return toast(QStringLiteral("1"));
}
