/*
 * Hands the request for the current term and the event log screen to sendThenShow(), returning its
 * result.
 */
#include "eventlog/EventLogOptionDspAction.h"

EventLogOptionDspAction::EventLogOptionDspAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogOptionDspAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_GET_EVENTLOG_TERM"),
                        QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
