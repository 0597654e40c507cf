/*
 * Raises toast "1" once isRun() accepts the event and returns that call's result.
 */
#include "eventlog/EventLogOptionCancelAction.h"

EventLogOptionCancelAction::EventLogOptionCancelAction(QObject *parent) : LogRequestAction(parent)
{
}

bool EventLogOptionCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
