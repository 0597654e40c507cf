/*
 * Holds rows copied out of the controller's data-class table and serves them to QML. Loading walks
 * from the table entry to its command and that command's list, inserting one row per element; the
 * constructor and updateData() share this path. data() and get() both read through field(), so a
 * value is the same whether asked for by role or by role name. The moves swap rows in the model
 * and write nothing back to the table.
 */
#include "script/ScriptListModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

ScriptListModel::ScriptListModel(DataClassController *controller, QObject *parent)
    : QAbstractListModel(parent), m_controller(controller)
{
    initalize();
}

int ScriptListModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant ScriptListModel::field(const ScriptData &row, int role)
{
    switch (role) {
    case NoRole:
        return row.no;
    case NameRole:
        return row.name;
    case ShutdownRole:
        return row.shutdown;
    case IpAddressRole:
        return row.ipAddress;
    case CommandRole:
        return row.command;
    default:
        return QVariant();
    }
}

QVariant ScriptListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so this test covers it as well as a row past the end.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    return field(m_rows.at(index.row()), role);
}

QHash<int, QByteArray> ScriptListModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{NoRole, "no"},
                                              {NameRole, "name"},
                                              {ShutdownRole, "shutdown"},
                                              {IpAddressRole, "ipAddress"},
                                              {CommandRole, "command"}};
    return roles;
}

QVariant ScriptListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        map.insert(QString::fromLatin1(role.value()), field(m_rows.at(row), role.key()));
    return map;
}

int ScriptListModel::getMaxRow() const
{
    return m_rows.size();
}

void ScriptListModel::updateData()
{
    // initalize() only appends, so the old rows must go first or a refresh would double the list.
    // The range passed to beginRemoveRows() is inclusive, which is why an empty list is skipped.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    initalize();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0));
}

void ScriptListModel::replaceUp(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Row 0 has nothing above it and stays put. With numbers 1, 2, 3, replaceUp(2) gives 1, 3, 2:
    // the number moves with its row.
    if (row > 0)
        m_rows.swapItemsAt(row, row - 1);
    emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0));
}

void ScriptListModel::replaceDown(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (row + 1 < m_rows.size())
        m_rows.swapItemsAt(row, row + 1);
    emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0));
}

void ScriptListModel::initalize()
{
    const DataClass *list =
        m_controller
            ? m_controller->dataClassMap.value(QStringLiteral("DATA_ID_GET_SCRIPT_INFO_LIST"))
            : nullptr;
    const CommandClass *scripts =
        list ? list->commandMap.value(QStringLiteral("GET_SCRIPT_INFO_LIST")) : nullptr;
    // No controller, entry or command leaves the model empty, which is not an error.
    if (!scripts)
        return;
    ConvertUtils convert;
    int k = 0;
    for (const QVariant &element :
         scripts->listMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_INFO_LIST"))) {
        const QMap<QString, QVariant> items = convert.convToCommandClass(element).itemMap;
        ScriptData row;
        // Numbers count from 1 in list order; they are not read from the element.
        row.no = ++k;
        row.name = items.value(QStringLiteral("STRUCT_SCRIPT_NAME")).toString();
        row.shutdown = items.value(QStringLiteral("STRUCT_SCRIPT_USE")).toString();
        row.ipAddress = items.value(QStringLiteral("STRUCT_SCRIPT_DEVICE_ID")).toString();
        row.command = items.value(QStringLiteral("STRUCT_SCRIPT_COMMAND_TYPE")).toString();
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append(row);
        endInsertRows();
    }
}
