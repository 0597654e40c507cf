/*
 * Hands the search-opening request and the event log screen to sendThenShow() and returns its
 * result.
 */
#include "eventlog/EventLogInitAction.h"

EventLogInitAction::EventLogInitAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogInitAction::execActionEvent(AbstractAppEvent *event)
{
    return sendThenShow(event, QStringLiteral("DATA_ID_INIT_SEARCH_EVENTLOG"),
                        QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
