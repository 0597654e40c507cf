/*
 * Sends the record term and, after a successful sendData(), changes the screen before raising
 * toast "0"; the toast's result is returned, not the screen change's.
 */
#include "eventlog/EventLogOptionApplyAction.h"

EventLogOptionApplyAction::EventLogOptionApplyAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_SET_EVENTLOG_TERM"));
    if (!request || !sendData(request))
        return false;
    changeScreen(QStringLiteral("SCREEN_ID_EVENT_LOG"));
    return toast(QStringLiteral("0"));
}
