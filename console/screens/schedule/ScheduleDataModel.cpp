/*
 * Fills a list model from the stored schedule-list reply and serves it to the view by role.
 * storedSchedules() converts the records; the constructor takes them in reply order, while
 * updateData() replaces them with row signals and then sorts them. get() builds its map from
 * roleNames() and data(), so a new role has to be added to both to appear there with a value.
 */
#include "schedule/ScheduleDataModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClassCommand.h"
#include "DataClassController.h"

#include <algorithm>

ScheduleDataModel::ScheduleDataModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    initalize();
}

void ScheduleDataModel::initalize()
{
    // Sets the rows without model signals, which is enough during construction because no view can
    // be attached yet. A later refresh has to go through updateData().
    m_rows = storedSchedules();
}

QString ScheduleDataModel::startupTimeText(int minutes)
{
    // Both parts are padded to two digits and the hours are not wrapped into days: 65 minutes give
    // "01:05" and 1500 give "25:00".
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<ScheduleData> ScheduleDataModel::storedSchedules() const
{
    QList<ScheduleData> rows;
    const CommandClass *command = m_dataClasses
                                      ? commandOf(m_dataClasses->dataClassMap.value(
                                                      QStringLiteral("DATA_ID_GET_SCHEDULE_LIST")),
                                                  QStringLiteral("GET_SCHEDULE_LIST"))
                                      : nullptr;
    // A missing controller, entry or command ends in an empty list, which callers cannot tell from
    // a reply without schedules.
    if (!command)
        return rows;
    ConvertUtils convert;
    for (const QVariant &element :
         command->listMap.value(QStringLiteral("ITEM_SCHEDULE_REGISTER_LIST"))) {
        const CommandClass record = convert.convToCommandClass(element);
        const auto item = [&record](const char *name) {
            return record.itemMap.value(QLatin1String(name));
        };
        // An item absent from the record reads as an invalid variant, so its number becomes 0, its
        // text empty and its date-time null.
        ScheduleData row;
        row.id = item("STRUCT_SCHEDULE_ID").toInt();
        row.operate = item("STRUCT_SCHEDULE_OPERATE").toInt();
        row.repeat = item("STRUCT_SCHEDULE_REPEAT").toInt();
        row.repeatDay = item("STRUCT_SCHEDULE_REPETITION_DAY").toInt();
        row.stopDateTime = item("STRUCT_SCHEDULE_STOP_IMPLEMENT_DATETIME").toDateTime();
        row.startupEnabled = item("STRUCT_SCHEDULE_ENABLE_SCHEDULE_OPERATION").toInt();
        row.startupTime = startupTimeText(item("STRUCT_SCHEDULE_STARTUP_TIME").toInt());
        row.exceptionSetting = item("STRUCT_SCHEDULE_EXCEPTION_SETTING").toString();
        rows.append(row);
    }
    return rows;
}

void ScheduleDataModel::updateData()
{
    // An empty list has no valid range to remove, since its last row would be -1, so the signals
    // are skipped.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    // The rows are inserted one at a time, each between its own begin and end call, so the row
    // count matches what the views have been told at each step.
    for (const ScheduleData &row : storedSchedules()) {
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append(row);
        endInsertRows();
    }
    // Puts the highest id first: 3, 7, 5 becomes 7, 5, 3.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const ScheduleData &a, const ScheduleData &b) { return a.id > b.id; });
    // After the sort a row number may stand for another schedule, and no signal has told the views
    // so; this makes them read all rows again.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

int ScheduleDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ScheduleDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ScheduleData &row = m_rows.at(index.row());
    // A null date-time formats as an empty text.
    switch (role) {
    case IdRole:
        return row.id;
    case OperateRole:
        return row.operate;
    case RepeatRole:
        return row.repeat;
    case RepeatDayRole:
        return row.repeatDay;
    case StopDayRole:
        return row.stopDateTime.toString(QStringLiteral("yyyy-MM-dd"));
    case StopTimeRole:
        return row.stopDateTime.toString(QStringLiteral("hh:mm"));
    case StartupEnabledRole:
        return row.startupEnabled;
    case StartupTimeRole:
        return row.startupTime;
    // Gives the day of the month alone, in two digits, so a stop on the 5th reads "05".
    case StopDayEveryMonthRole:
        return row.stopDateTime.toString(QStringLiteral("dd"));
    case ExceptionSettingRole:
        return row.exceptionSetting;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ScheduleDataModel::roleNames() const
{
    return {{IdRole, "id"},
            {OperateRole, "operate"},
            {RepeatRole, "repeat"},
            {RepeatDayRole, "repeatDay"},
            {StopDayRole, "stopDay"},
            {StopTimeRole, "stopTime"},
            {StartupEnabledRole, "startupEnabled"},
            {StartupTimeRole, "startupTime"},
            {StopDayEveryMonthRole, "stopDayEveryMonth"},
            {ExceptionSettingRole, "exceptionSetting"}};
}

QVariant ScheduleDataModel::get(int row) const
{
    // A row outside the list gives an invalid variant, not a map with empty values.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    QVariantMap map;
    const QHash<int, QByteArray> names = roleNames();
    // The keys are the role names, so a caller of get() finds the values under the same names as a
    // view's delegate does.
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return map;
}
