/*
 * Starts a new event log search over a period and shows its first page. The event's text is cut
 * into start and end, BEGIN_SEARCH_EVENTLOG opens the search, and the handle it leaves in its item
 * map goes into GET_SEARCH_EVENTLOG. The screen changes only after both requests succeed, so the
 * order of the steps matters.
 */
#include "eventlog/EventLogPeriodDateApplyAction.h"

#include "CommandClass.h"

#include <QDateTime>
#include <QStringList>

EventLogPeriodDateApplyAction::EventLogPeriodDateApplyAction(QObject *parent)
    : LogRequestAction(parent)
{
}

bool EventLogPeriodDateApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *beginEntry = entry(QStringLiteral("DATA_ID_BEGIN_SEARCH_EVENTLOG"));
    CommandClass *begin = command(beginEntry, QStringLiteral("BEGIN_SEARCH_EVENTLOG"));
    DataClass *getEntry = entry(QStringLiteral("DATA_ID_GET_SEARCH_EVENTLOG"));
    CommandClass *get = command(getEntry, QStringLiteral("GET_SEARCH_EVENTLOG"));
    const QStringList period = eventData(event).split(QLatin1Char(','));
    if (!begin || !get || period.size() != 2)
        return false;

    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    begin->argument1 = QDateTime::fromString(period.at(0), format);
    begin->argument2 = QDateTime::fromString(period.at(1), format);
    begin->argument3 = QVariant();
    // The screen adopts a handle only when this search produced one; the
    // agent's handles are never 0.
    begin->itemMap.insert(QStringLiteral("ITEM_EVENTLOG_SEARCH_HANDLE"), 0);
    begin->itemMap.insert(QStringLiteral("ITEM_EVENTLOG_TOTAL_NUMBER"), QString());
    // Emptied before the search, so records of an earlier one do not stay behind if a request
    // below fails.
    get->listMap.insert(QStringLiteral("ITEM_EVENTLOG_LIST"), {});
    if (!sendData(beginEntry))
        return false;

    get->argument1 = begin->itemMap.value(QStringLiteral("ITEM_EVENTLOG_SEARCH_HANDLE")).toInt();
    // Offset 0 and a count of 24 select the first page.
    get->argument2 = 0;
    get->argument3 = PAGE_SIZE;
    if (!sendData(getEntry))
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_EVENT_LOG"));
}
