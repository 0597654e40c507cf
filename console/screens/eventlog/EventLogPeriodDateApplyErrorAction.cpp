/*
 * Maps the screen's error code to the popup's text, 1 to "63" and 2 to "64"; 0 or non-numeric data
 * shows nothing, and the result is false on each path.
 */
#include "eventlog/EventLogPeriodDateApplyErrorAction.h"

#include <QHash>

EventLogPeriodDateApplyErrorAction::EventLogPeriodDateApplyErrorAction(QObject *parent)
    : LogRequestAction(parent)
{
}

bool EventLogPeriodDateApplyErrorAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    static const QHash<int, QString> messages = {{1, QStringLiteral("63")},
                                                 {2, QStringLiteral("64")}};
    const int code = eventData(event).toInt();
    if (code != 0)
        popup(messages.value(code));
    return false;
}
