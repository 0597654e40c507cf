/*
 * Lists the script files found in the GET_SCRIPT_LIST reply of the data class table. Rows are
 * copied out on construction and again in updateData(), so a newer reply shows up only after that
 * call. Without a controller, entry or command the list is empty.
 */
#include "script/ScriptFilePathModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

ScriptFilePathModel::ScriptFilePathModel(DataClassController *controller, QObject *parent)
    : QAbstractListModel(parent), m_controller(controller)
{
    initalize();
}

int ScriptFilePathModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant ScriptFilePathModel::data(const QModelIndex &index, int role) const
{
    if (role != PathRole || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    return m_rows.at(index.row()).path;
}

QHash<int, QByteArray> ScriptFilePathModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{PathRole, "path"}};
    return roles;
}

QVariant ScriptFilePathModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return QVariantMap{{QStringLiteral("path"), m_rows.at(row).path}};
}

int ScriptFilePathModel::getMaxRow() const
{
    return m_rows.size();
}

void ScriptFilePathModel::updateData()
{
    // The old rows must go first, because initalize() only appends and would otherwise double
    // them. The check keeps an empty model from announcing a removal of rows 0 to -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    initalize();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0));
}

void ScriptFilePathModel::initalize()
{
    const DataClass *list =
        m_controller
            ? m_controller->dataClassMap.value(QStringLiteral("DATA_ID_GET_SCRIPT_INFO_LIST"))
            : nullptr;
    const CommandClass *files =
        list ? list->commandMap.value(QStringLiteral("GET_SCRIPT_LIST")) : nullptr;
    if (!files)
        return;
    ConvertUtils convert;
    for (const QVariant &element :
         files->listMap.value(QStringLiteral("ITEM_SCRIPT_SETTING_FILE_LIST"))) {
        ScriptFilePathData row;
        // Each element is itself a packed command whose item holds the path; a missing item gives
        // a row with an empty path.
        row.path = convert.convToCommandClass(element)
                       .itemMap.value(QStringLiteral("STRUCT_SCRIPT_FILE_PATH"))
                       .toString();
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append(row);
        endInsertRows();
    }
}
