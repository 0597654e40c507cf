/*
 * Sends no request; a run event only brings up the toast.
 */
#include "eventaction/EventActionCancelAction.h"

EventActionCancelAction::EventActionCancelAction(QObject *parent) : UpsScreenAction(parent) {}

bool EventActionCancelAction::execActionEvent(AbstractAppEvent *event)
{
    return isRun(event) && toast(QStringLiteral("1"));
}
