/*
 * Runs four requests in a fixed order through shared table entries: begin over every UPS, get the
 * first page, begin again for one UPS, and end that second search. Both begin requests use the
 * same entry, so the second replaces the handle and total of the first; execActionEvent() keeps
 * these in locals and puts them back afterwards. The other items of the second reply stay in the
 * entry, where the statistics are read.
 */
#include "datalog/DataLogPeriodDateApplyAction.h"

#include "CommandClass.h"

#include <QDateTime>
#include <QStringList>

namespace {

const QString HANDLE_ITEM = QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE");
const QString TOTAL_ITEM = QStringLiteral("ITEM_DATALOG_TOTAL_NUMBER");

// The caller has made sure that parts holds at least two elements. A null upsId makes the search
// cover every UPS.
void setPeriod(CommandClass *begin, const QStringList &parts, const QVariant &upsId)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    begin->argument1 = QDateTime::fromString(parts.at(0), format);
    begin->argument2 = QDateTime::fromString(parts.at(1), format);
    begin->argument3 = upsId;
}

} // namespace

DataLogPeriodDateApplyAction::DataLogPeriodDateApplyAction(QObject *parent)
    : LogRequestAction(parent)
{
}

bool DataLogPeriodDateApplyAction::execActionEvent(AbstractAppEvent *event)
{
    if (!isRun(event))
        return false;
    DataClass *beginEntry = entry(QStringLiteral("DATA_ID_BEGIN_SEARCH_DATALOG"));
    CommandClass *begin = command(beginEntry, QStringLiteral("BEGIN_SEARCH_DATALOG"));
    DataClass *getEntry = entry(QStringLiteral("DATA_ID_GET_SEARCH_DATALOG"));
    CommandClass *get = command(getEntry, QStringLiteral("GET_SEARCH_DATALOG"));
    DataClass *endEntry = entry(QStringLiteral("DATA_ID_END_SEARCH_DATALOG"));
    CommandClass *end = command(endEntry, QStringLiteral("END_SEARCH_DATALOG"));
    const QStringList parts = eventData(event).split(QLatin1Char(','));
    if (!begin || !get || !end || parts.size() < 2)
        return false;

    setPeriod(begin, parts, QVariant());
    // The screen adopts a handle only when this search produced one; the
    // agent's handles are never 0.
    begin->itemMap.insert(HANDLE_ITEM, 0);
    begin->itemMap.insert(TOTAL_ITEM, 0);
    // Emptied before the search, so that a failed one leaves no records of an earlier search in
    // the table.
    get->listMap.insert(QStringLiteral("ITEM_DATALOG_LIST"), {});
    if (!sendData(beginEntry))
        return false;
    // Has to be read before the second begin request replaces it in the entry.
    const int handle = begin->itemMap.value(HANDLE_ITEM).toInt();

    get->argument1 = handle;
    get->argument2 = 0;
    get->argument3 = PAGE_SIZE;
    // With two parts the first page is fetched, but there is no UPS to make statistics for, so the
    // run ends here.
    if (!sendData(getEntry) || parts.size() < 3)
        return false;
    const int total = begin->itemMap.value(TOTAL_ITEM).toInt();

    setPeriod(begin, parts, parts.at(2));
    const bool filtered = sendData(beginEntry);
    bool ended = false;
    if (filtered) {
        // This is the handle of the second search; the one in the local variable must stay open
        // for paging.
        end->itemMap.insert(QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE_END"),
                            begin->itemMap.value(HANDLE_ITEM).toInt());
        ended = sendData(endEntry);
    }
    // The screen pages and ends the search over every UPS, also when the
    // UPS's search failed: its number and handle are put back either way.
    begin->itemMap.insert(TOTAL_ITEM, total);
    begin->itemMap.insert(HANDLE_ITEM, handle);
    if (!filtered || !ended)
        return false;
    return changeScreen(QStringLiteral("SCREEN_ID_DATA_LOG"));
}
