/*
 * Sends the delete request and, only if sendData() succeeds, raises toast "2" and changes to the
 * event log screen.
 */
#include "eventlog/EventLogDeleteAction.h"

EventLogDeleteAction::EventLogDeleteAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogDeleteAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *request = entry(QStringLiteral("DATA_ID_DELETE_ALL_EVENTLOG"));
    if (!request || !sendData(request))
        return false;
    toast(QStringLiteral("2"));
    return changeScreen(QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
