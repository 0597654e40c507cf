/*
 * Redisplays whichever screen the event names; the notice appears only after that worked, so a
 * failed reading is not announced as a cancellation.
 */
#include "shutdownparam/ShutdownParamCancelAction.h"

ShutdownParamCancelAction::ShutdownParamCancelAction(QObject *parent) : ShutdownParamAction(parent)
{
}

bool ShutdownParamCancelAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event) || !redisplay(eventScreen(event)))
        return false;
    return toast(QStringLiteral("1"));
}
