/*
 * Copies the port list from the GET_COMPORT_LIST command into rows and offers them to QML by role
 * name. The rows are built at construction and again in updateData, so a newer reply in the table
 * stays unseen until that call. fillRows only appends, which is why updateData empties the rows
 * first.
 */
#include "comsetting/ComSettingListModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

ComSettingListModel::ComSettingListModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    fillRows();
}

int ComSettingListModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant ComSettingListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const ComSettingListData &row = m_rows.at(index.row());
    switch (role) {
    case NoRole:
        return row.no;
    case IdRole:
        return row.id;
    case ComPortRole:
        return row.comPort;
    case UpsModelRole:
        return row.upsModel;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ComSettingListModel::roleNames() const
{
    return {{NoRole, "no"}, {IdRole, "id"}, {ComPortRole, "comPort"}, {UpsModelRole, "upsModel"}};
}

// Goes through data() for each role, so the map holds the same values a delegate sees, under keys
// such as "comPort".
QVariant ComSettingListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.begin(); role != roles.end(); ++role)
        map.insert(QString::fromLatin1(role.value()), data(index(row, 0), role.key()));
    return map;
}

void ComSettingListModel::updateData()
{
    // Without rows the last index would be -1, which is no valid range for beginRemoveRows.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    fillRows();
    // The empty role list tells views that every role may have changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

// A missing controller, entry or command adds no rows and is no error.
void ComSettingListModel::fillRows()
{
    const DataClass *entry =
        m_dataClasses
            ? m_dataClasses->dataClassMap.value(QStringLiteral("DATA_ID_GET_COMPORT_LIST"))
            : nullptr;
    const CommandClass *command =
        entry ? entry->commandMap.value(QStringLiteral("GET_COMPORT_LIST")) : nullptr;
    if (!command)
        return;
    ConvertUtils convert;
    const QList<QVariant> ports = command->listMap.value(QStringLiteral("ITEM_COMPORT_LIST"));
    for (const QVariant &element : ports) {
        const CommandClass port = convert.convToCommandClass(element);
        ComSettingListData row;
        // Taken before the append, so numbers start at 1: with two rows present the next one gets
        // "3" and goes in at index 2.
        row.no = QString::number(m_rows.size() + 1);
        row.id = port.itemMap.value(QStringLiteral("STRUCT_UPS_ID")).toString();
        row.comPort = port.itemMap.value(QStringLiteral("STRUCT_COM_PORT")).toString();
        row.upsModel = port.itemMap.value(QStringLiteral("STRUCT_UPS_MODEL")).toString();
        const int at = m_rows.size();
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(row);
        endInsertRows();
    }
}
