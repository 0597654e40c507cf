/*
 * Runs a graph request from its event to the stored records. execActionEvent finds the two search
 * commands, parses the request, borrows the commands and hands over to the subclass's getEventLog.
 * That method calls countEvents once per search and storeList for the result. The entries found at
 * the start are kept in members, so countEvents relies on execActionEvent having run first.
 */
#include "logchart/EventLogGraphAction.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "logchart/BorrowedSearch.h"

namespace {
const char *const EVENT_GRAPH_BEGIN_ENTRY = "DATA_ID_BEGIN_SEARCH_EVENTLOG";
const char *const EVENT_GRAPH_BEGIN_COMMAND = "BEGIN_SEARCH_EVENTLOG";
const char *const EVENT_GRAPH_END_ENTRY = "DATA_ID_END_SEARCH_EVENTLOG";
const char *const EVENT_GRAPH_END_COMMAND = "END_SEARCH_EVENTLOG";
} // namespace

EventLogGraphAction::EventLogGraphAction(QObject *parent) : LogRequestAction(parent) {}

bool EventLogGraphAction::parseRequest(const QString &value, int *weeks, int *types)
{
    // Empty parts are kept, so "1," has two parts and fails at the number. "2,-1" gives weeks 2
    // and types -1; "2,1,1" has three parts and is refused before the outputs are written.
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool weeksOk = false;
    bool typesOk = false;
    *weeks = parts.at(0).toInt(&weeksOk, 10);
    *types = parts.at(1).toInt(&typesOk, 10);
    return weeksOk && typesOk && *weeks >= 0;
}

bool EventLogGraphAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    int weeks = 0;
    int types = 0;
    m_beginEntry = entry(QLatin1String(EVENT_GRAPH_BEGIN_ENTRY));
    m_endEntry = entry(QLatin1String(EVENT_GRAPH_END_ENTRY));
    CommandClass *begin = command(m_beginEntry, QLatin1String(EVENT_GRAPH_BEGIN_COMMAND));
    CommandClass *end = command(m_endEntry, QLatin1String(EVENT_GRAPH_END_COMMAND));
    if (!begin || !end || !parseRequest(eventData(event), &weeks, &types))
        return false;
    // The screen's own search stays as it was, whatever happens here.
    BorrowedSearch borrowed;
    borrowed.borrow(begin);
    borrowed.borrow(end);
    return getEventLog(weeks, types);
}

bool EventLogGraphAction::countEvents(const QDateTime &start, const QDateTime &end,
                                      const QVariant &ids, QStringList *counts)
{
    // Neither pointer is checked here, because execActionEvent calls getEventLog only after it has
    // found both commands.
    CommandClass *begin = command(m_beginEntry, QLatin1String(EVENT_GRAPH_BEGIN_COMMAND));
    CommandClass *close = command(m_endEntry, QLatin1String(EVENT_GRAPH_END_COMMAND));
    begin->argument1 = start;
    begin->argument2 = end;
    begin->argument3 = ids;
    // The total of the previous search goes first, so a reply without one cannot pass for a new
    // count.
    begin->itemMap.remove(QStringLiteral("ITEM_EVENTLOG_TOTAL_NUMBER"));
    if (!sendData(m_beginEntry))
        return false;
    *counts = begin->itemMap.value(QStringLiteral("ITEM_EVENTLOG_TOTAL_NUMBER"))
                  .toString()
                  .split(QLatin1Char(','));
    // The end command needs the handle that the begin reply left in its item map. If this second
    // exchange fails the result is false, although the counts are already filled in.
    close->itemMap.insert(QStringLiteral("ITEM_EVENTLOG_SEARCH_HANDLE_END"),
                          begin->itemMap.value(QStringLiteral("ITEM_EVENTLOG_SEARCH_HANDLE")));
    return sendData(m_endEntry);
}

void EventLogGraphAction::storeList(const QString &entryId, const QString &commandName,
                                    const QString &item, const QList<QVariant> &records)
{
    // The insert replaces the whole list, so a caller that stores step by step passes all its
    // records each time.
    if (CommandClass *local = command(entry(entryId), commandName))
        local->listMap.insert(item, records);
}

QDateTime EventLogGraphAction::localTime(const QDate &day, const char *time)
{
    return QDateTime(day, QTime::fromString(QLatin1String(time), QStringLiteral("hh:mm:ss.zzz")),
                     Qt::LocalTime);
}
