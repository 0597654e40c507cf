/*
 * Counts the events of each selected type with a search of its own, over one period that ends now,
 * and stores a name and count record for each. The base class parses the request and borrows the
 * search commands before getEventLog runs. The list is stored after the last search, so a failed
 * exchange leaves the list stored earlier in place.
 */
#include "logchart/EventLogGraph1DspAction.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "common/ConsoleClock.h"
#include "logchart/EventChartTypes.h"

#include <QCoreApplication>

EventLogGraph1DspAction::EventLogGraph1DspAction(QObject *parent) : EventLogGraphAction(parent) {}

bool EventLogGraph1DspAction::getEventLog(int weeks, int types)
{
    const QDateTime end = ConsoleClock::now();
    // By calendar date: a summer-time change in the period moves no midnight.
    const QDateTime start = localTime(end.date().addDays(-7 * weeks), "00:00:00.000");
    QList<QVariant> records;
    for (const EventChartTypes::Type &type : EventChartTypes::byFlag()) {
        if (!EventChartTypes::selects(types, type))
            continue;
        QStringList counts;
        if (!countEvents(start, end, type.eventId, &counts))
            return false;
        CommandClass record;
        record.itemMap.insert(QStringLiteral("STRUCT_EVENTLOG_GRAPH1_NUM"),
                              QCoreApplication::translate("EventChartTypes", type.source));
        // Splitting an empty reply still gives one element, so first() is valid; text that is no
        // number counts as 0.
        record.itemMap.insert(QStringLiteral("STRUCT_EVENTLOG_GRAPH1_OCCURRENCE"),
                              counts.first().toInt(nullptr, 10));
        records.append(ConvertUtils().convToVariant(record));
    }
    storeList(QStringLiteral("DATA_ID_LOCAL_EVENT_GRAPH1"), QStringLiteral("LOCAL_EVENT_GRAPH1"),
              QStringLiteral("ITEM_LOCAL_EVENT_GRAPH1"), records);
    return true;
}
