/*
 * Counts the selected types for one calendar day after another, with a single search a day, and
 * turns each reply into one record per type. Names and ids are collected in the same order,
 * because the counts of a reply are matched to the names by position alone. The local list is
 * replaced after each day with all the records so far.
 */
#include "logchart/EventLogGraph2DspAction.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "common/ConsoleClock.h"
#include "logchart/EventChartTypes.h"

#include <QCoreApplication>

EventLogGraph2DspAction::EventLogGraph2DspAction(QObject *parent) : EventLogGraphAction(parent) {}

bool EventLogGraph2DspAction::getEventLog(int weeks, int types)
{
    QString ids;
    QStringList names;
    for (const EventChartTypes::Type &type : EventChartTypes::byFlag()) {
        if (EventChartTypes::selects(types, type)) {
            ids += QString::number(type.eventId) + QLatin1Char(',');
            names << QCoreApplication::translate("EventChartTypes", type.source);
        }
    }
    // Read once, so a midnight that passes during the searches does not move the end of the loop.
    // With weeks 1 it runs from today − 7 to today, both included: 8 days and 8 searches.
    const QDate today = ConsoleClock::today();
    QList<QVariant> records;
    // Calendar days, so a summer-time change neither repeats nor skips one.
    for (QDate day = today.addDays(-7 * weeks); day <= today; day = day.addDays(1)) {
        QStringList counts;
        if (!countEvents(localTime(day, "00:00:00.000"), localTime(day, "23:59:59.999"), ids,
                         &counts))
            return false;
        // If a reply has fewer counts than there are names, value(i) gives an empty string for the
        // rest, which is stored as 0.
        for (int i = 0; i < names.size(); ++i) {
            CommandClass record;
            record.itemMap.insert(QStringLiteral("STRUCT_EVENTLOG_GRAPH2_DATE"),
                                  day.toString(QStringLiteral("yyyy-MM-dd")));
            record.itemMap.insert(QStringLiteral("STRUCT_EVENTLOG_GRAPH2_NAME"), names.at(i));
            record.itemMap.insert(QStringLiteral("STRUCT_EVENTLOG_GRAPH2OCCURRENCE"),
                                  counts.value(i).toInt(nullptr, 10));
            records.append(ConvertUtils().convToVariant(record));
        }
        // The days done so far, also when a later day fails.
        storeList(QStringLiteral("DATA_ID_LOCAL_EVENT_GRAPH2"),
                  QStringLiteral("LOCAL_EVENT_GRAPH2"), QStringLiteral("ITEM_LOCAL_EVENT_GRAPH2"),
                  records);
    }
    return true;
}
