/*
 * Turns the stored calendar reply into list rows for the view. A record gives a row for its run
 * and, if it is a stop with start-up enabled, a second row for the start-up. updateData() rebuilds
 * the rows and sorts them by time, and the convert functions hand the same rows out as separate
 * lists. The model sends no request itself, so the reply has to be stored before updateData() is
 * called.
 */
#include "schedule/ScheduleCalendarDataModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClassCommand.h"
#include "DataClassController.h"
#include "schedule/ScheduleCalendarRange.h"

#include <algorithm>

ScheduleCalendarDataModel::ScheduleCalendarDataModel(DataClassController *dataClasses,
                                                     QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    // The rows stand in reply order at first; the sorting is done in updateData().
    appendStoredRuns();
}

void ScheduleCalendarDataModel::appendRow(const ScheduleCalendarData &row)
{
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(row);
    endInsertRows();
}

void ScheduleCalendarDataModel::appendStoredRuns()
{
    const CommandClass *command = m_dataClasses
                                      ? commandOf(m_dataClasses->dataClassMap.value(
                                                      QStringLiteral("DATA_ID_GET_CALENDAR_LIST")),
                                                  QStringLiteral("SEARCH_SCHEDULE"))
                                      : nullptr;
    if (!command)
        return;
    // The fetch reaches back before the month for the start-ups of earlier
    // stops; what lies before the month itself is not the month's.
    const QDateTime fetchStart = command->argument1.toDateTime();
    // The request's first argument lies seven days before the month, so adding them back gives the
    // month's start: 25 March becomes 1 April.
    const QDateTime monthStart =
        fetchStart.isValid() ? calendarMonthStart(fetchStart) : QDateTime();
    const auto inMonth = [&monthStart](const QDateTime &at) {
        // Without a valid month start nothing is filtered out, and a row without a valid date-time
        // is kept as well. Only the lower end is tested.
        return !monthStart.isValid() || !at.isValid() || at >= monthStart;
    };
    ConvertUtils convert;
    for (const QVariant &element :
         command->listMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_CALENDAR_LIST"))) {
        const CommandClass record = convert.convToCommandClass(element);
        const auto item = [&record](const char *name) {
            return record.itemMap.value(QLatin1String(name));
        };
        ScheduleCalendarData run;
        run.dateTime = item("STRUCT_SCHEDULE_CALENDAR_STOP_IMPLEMENT_DATETIME").toDateTime();
        run.operate = item("STRUCT_SCHEDULE_CALENDAR_OPERATE").toInt();
        if (inMonth(run.dateTime))
            appendRow(run);
        // This test follows the run's own row on purpose: a stop left out because it lies before
        // the month can still have a start-up inside it.
        if (run.operate != 0 || item("STRUCT_SCHEDULE_CALENDAR_STARTUP_ENABLED").toInt() == 0)
            continue;
        ScheduleCalendarData startup;
        // The start-up time counts minutes from the stop. A stop on 31 March at 23:00 with 120
        // minutes starts up on 1 April at 01:00, so April shows the start-up without the stop.
        // Widening to 64 bits first keeps the multiplication from overflowing.
        startup.dateTime = run.dateTime.addSecs(
            qint64(item("STRUCT_SCHEDULE_CALENDAR_STARTUP_TIME").toInt()) * 60);
        startup.operate = 2;
        if (inMonth(startup.dateTime))
            appendRow(startup);
    }
}

void ScheduleCalendarDataModel::updateData()
{
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    appendStoredRuns();
    // Start-ups are appended right after their stops, so a long pause can put them behind later
    // runs. Rows with equal times keep their reply order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const ScheduleCalendarData &a, const ScheduleCalendarData &b) {
                         return a.dateTime < b.dateTime;
                     });
    // Sorting moves rows without any model signal, so the whole range is announced as changed to
    // make the views read it again.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

QVariantList ScheduleCalendarDataModel::convertDateQList() const
{
    // This list and those of the time and operate functions follow the row order, so the same
    // position in each belongs to the same run.
    QVariantList list;
    for (const ScheduleCalendarData &row : m_rows)
        list << row.dateTime.toString(QStringLiteral("yyyy-MM-dd"));
    return list;
}

QVariantList ScheduleCalendarDataModel::convertTimeQList() const
{
    QVariantList list;
    for (const ScheduleCalendarData &row : m_rows)
        list << row.dateTime.toString(QStringLiteral("hh:mm"));
    return list;
}

QVariantList ScheduleCalendarDataModel::convertOperateQList() const
{
    QVariantList list;
    for (const ScheduleCalendarData &row : m_rows)
        list << row.operate;
    return list;
}

QVariant ScheduleCalendarDataModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return QVariantMap{{QStringLiteral("date"), m_rows.at(row).dateTime},
                       {QStringLiteral("operate"), m_rows.at(row).operate}};
}

int ScheduleCalendarDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ScheduleCalendarDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case DateRole:
        return m_rows.at(index.row()).dateTime;
    case OperateRole:
        return m_rows.at(index.row()).operate;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ScheduleCalendarDataModel::roleNames() const
{
    return {{DateRole, "date"}, {OperateRole, "operate"}};
}
