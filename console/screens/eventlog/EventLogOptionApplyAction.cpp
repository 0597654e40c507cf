#include "eventlog/EventLogOptionApplyAction.h"

EventLogOptionApplyAction::EventLogOptionApplyAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogOptionApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!sendThenShow(event, QStringLiteral("DATA_ID_SET_EVENTLOG_TERM"),
                      QStringLiteral("SCREEN_ID_EVENT_LOG")))
        return false;
    return toast(QStringLiteral("0"));
}
