/*
 * Does nothing with the event, whatever its kind, and returns false.
 */
#include "eventaction/EventActionDeleteAction.h"

EventActionDeleteAction::EventActionDeleteAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionDeleteAction::execActionEvent(AbstractAppEvent *)
{
    return false;
}
