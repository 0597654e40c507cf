/*
 * Copies the script list stored under GET_EVENT_ACTION_LIST into rows for QML. The list is read in
 * the constructor and again at updateData(), so a newly fetched list shows only after that call.
 * In between, data() and get() serve the same copied rows, the first by role for views, the second
 * as a map for one row.
 */
#include "eventaction/EventActionModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

EventActionModel::EventActionModel(DataClassController *controller, QObject *parent)
    : QAbstractListModel(parent), m_controller(controller)
{
    initalize();
}

int EventActionModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant EventActionModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const EventActionData &row = m_rows.at(index.row());
    switch (role) {
    case NoRole:
        return row.no;
    case IdRole:
        return row.id;
    case ScriptNameRole:
        return row.scriptName;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> EventActionModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{
        {NoRole, "no"}, {IdRole, "id"}, {ScriptNameRole, "scriptName"}};
    return roles;
}

QVariant EventActionModel::get(int row) const
{
    // A row outside the list, such as -1, gives an invalid QVariant, which QML sees as undefined.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const EventActionData &found = m_rows.at(row);
    // The keys repeat the names in roleNames() and must be kept equal to them for both ways of
    // reading a row to agree.
    return QVariantMap{{QStringLiteral("no"), found.no},
                       {QStringLiteral("id"), found.id},
                       {QStringLiteral("scriptName"), found.scriptName}};
}

// This is the number of rows, so the last valid row for get() is one less.
int EventActionModel::getMaxRow() const
{
    return m_rows.size();
}

void EventActionModel::updateData()
{
    // The old rows go first because initalize() appends; an empty list is skipped, as its last row
    // would be -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    initalize();
    // The empty role list tells views that any role may have changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

void EventActionModel::initalize()
{
    const DataClass *entry =
        m_controller
            ? m_controller->dataClassMap.value(QStringLiteral("DATA_ID_GET_EVENT_ACTION_LIST"))
            : nullptr;
    const CommandClass *command =
        entry ? entry->commandMap.value(QStringLiteral("GET_EVENT_ACTION_LIST")) : nullptr;
    // Without the table, entry or command the model simply stays empty.
    if (!command)
        return;
    ConvertUtils convert;
    int k = 1;
    for (const QVariant &element :
         command->listMap.value(QStringLiteral("ITEM_EVENT_ACTION_LIST"))) {
        const CommandClass record = convert.convToCommandClass(element);
        EventActionData row;
        // The shown number follows the place in the list, not the script id: a first record with
        // id 7 is shown as "1".
        row.no = QString::number(k++);
        row.id = record.itemMap.value(QStringLiteral("STRUCT_ACTION_SCRIPT_ID")).toInt();
        row.scriptName =
            record.itemMap.value(QStringLiteral("STRUCT_ACTION_SCRIPT_NAME")).toString();
        const int at = m_rows.size();
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(row);
        endInsertRows();
    }
}
