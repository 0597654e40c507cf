/*
 * Changes to the event log screen, but returns false without acting when its entry is missing or
 * already marked displayed.
 */
#include "eventlog/EventLogDspAction.h"

#include "DataClass.h"

EventLogDspAction::EventLogDspAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogDspAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    const DataClass *screen = entry(QStringLiteral("SCREEN_ID_EVENT_LOG"));
    if (!screen || screen->displayed)
        return false;
    return changeScreen(screen->id);
}
