/*
 * Turns the code the screen sends as event data into a popup. Code 0, which text that is not a
 * number also gives, shows nothing, and the result is false in every case.
 */
#include "datalog/DataLogPeriodDateApplyErrorAction.h"

#include <QHash>

DataLogPeriodDateApplyErrorAction::DataLogPeriodDateApplyErrorAction(QObject *parent)
    : LogRequestAction(parent)
{
}

bool DataLogPeriodDateApplyErrorAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    // 1: From lies after To; 2: a date is missing.
    static const QHash<int, QString> messages = {{1, QStringLiteral("73")},
                                                 {2, QStringLiteral("74")}};
    const int code = eventData(event).toInt();
    if (code != 0)
        popup(messages.value(code));
    return false;
}
