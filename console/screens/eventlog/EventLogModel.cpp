/*
 * Copies the event log records from the shared data table into list rows, turning each record's
 * event id and detail into a message. The rows are a snapshot: after a new page has been fetched,
 * updateData() must be called to replace them. The search handle and total are not copied but read
 * from the table on each call.
 */
#include "eventlog/EventLogModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "EventMessages.h"

namespace {

// Gives nullptr when the table, the entry or the command is missing; value() adds no entry to the
// maps.
const CommandClass *tableCommand(const DataClassController *table, const char *entryId,
                                 const char *commandName)
{
    const DataClass *entry =
        table ? table->dataClassMap.value(QLatin1String(entryId), nullptr) : nullptr;
    return entry ? entry->commandMap.value(QLatin1String(commandName), nullptr) : nullptr;
}

} // namespace

EventLogModel::EventLogModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    load();
}

int EventLogModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant EventLogModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1 and is caught here too.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case DateRole:
        return m_rows.at(index.row()).date;
    case ContentRole:
        return m_rows.at(index.row()).content;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> EventLogModel::roleNames() const
{
    static const QHash<int, QByteArray> names = {{DateRole, "eventLogDate"},
                                                 {ContentRole, "eventLogContent"}};
    return names;
}

QString EventLogModel::messageText(int eventId, const QString &detail)
{
    const QString pattern = getMessagePattern(eventId);
    // A pattern without a placeholder stays as it is (arg() would warn).
    return pattern.contains(QLatin1Char('%')) ? pattern.arg(detail, 0) : pattern;
}

void EventLogModel::updateData()
{
    // load() only appends, so without this the old page would stay above the new one.
    deleteData();
    load();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

void EventLogModel::deleteData()
{
    // With no rows the range would be 0 to -1, which beginRemoveRows() does not allow.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    endRemoveRows();
}

int EventLogModel::searchHandle() const
{
    return beginItem("ITEM_EVENTLOG_SEARCH_HANDLE").toInt();
}

// Takes the text before the first comma, so "120,5" gives 120; text without a comma is used whole,
// and a missing item gives 0.
int EventLogModel::searchTotal() const
{
    return beginItem("ITEM_EVENTLOG_TOTAL_NUMBER")
        .toString()
        .section(QLatin1Char(','), 0, 0)
        .toInt();
}

QVariant EventLogModel::beginItem(const char *name) const
{
    const CommandClass *begin =
        tableCommand(m_dataClasses, "DATA_ID_BEGIN_SEARCH_EVENTLOG", "BEGIN_SEARCH_EVENTLOG");
    return begin ? begin->itemMap.value(QLatin1String(name)) : QVariant();
}

void EventLogModel::load()
{
    const CommandClass *get =
        tableCommand(m_dataClasses, "DATA_ID_GET_SEARCH_EVENTLOG", "GET_SEARCH_EVENTLOG");
    if (!get)
        return;
    ConvertUtils convert;
    const QList<QVariant> records = get->listMap.value(QStringLiteral("ITEM_EVENTLOG_LIST"));
    for (const QVariant &element : records) {
        const CommandClass record = convert.convToCommandClass(element);
        const int row = m_rows.size();
        // Views must be told before the list grows, so each record is announced as a single row at
        // the current end.
        beginInsertRows(QModelIndex(), row, row);
        m_rows.append(
            {record.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_DATE")).toString(),
             messageText(
                 record.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_ID")).toInt(),
                 record.itemMap.value(QStringLiteral("STRUCT_EVENTLOG_CONTENT")).toString())});
        endInsertRows();
    }
}
