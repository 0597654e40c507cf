/*
 * Hands the default-term request and the event log screen to sendThenShow() and returns its result
 * unchanged.
 */
#include "eventlog/EventLogOptionDefaultAction.h"

EventLogOptionDefaultAction::EventLogOptionDefaultAction(QObject *parent) : LogRequestAction(parent)
{
}

bool EventLogOptionDefaultAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_GET_EVENTLOG_DEFAULT_TERM"),
                        QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
