/*
 * Changes to the event-action screen once isRun() accepts the event; it sends no request.
 */
#include "eventaction/EventActionNewAction.h"

EventActionNewAction::EventActionNewAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionNewAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && changeScreen(QStringLiteral("SCREEN_ID_ACTION_SETTING"));
}
