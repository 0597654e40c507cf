/*
 * Sends the end-of-search request if its entry exists, and returns false whether or not it was
 * sent.
 */
#include "eventlog/EventLogEndAction.h"

EventLogEndAction::EventLogEndAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogEndAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    if (DataClass *request = entry(QStringLiteral("DATA_ID_END_SEARCH_EVENTLOG")))
        sendData(request);
    return false;
}
