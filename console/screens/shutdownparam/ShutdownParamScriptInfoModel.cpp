/*
 * Copies the script names out of the DATA_ID_EXTERNAL_EXEC_LIST entry into rows of its own and
 * offers them by role or through get(). The rows are a snapshot: after an exchange has refreshed
 * the entry, updateData() must run before the list shows the change. fillRows() only appends, so
 * old rows have to be removed before it is called again.
 */
#include "shutdownparam/ShutdownParamScriptInfoModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

ShutdownParamScriptInfoModel::ShutdownParamScriptInfoModel(DataClassController *dataClasses,
                                                           QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    fillRows();
}

int ShutdownParamScriptInfoModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant ShutdownParamScriptInfoModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1 and ends here too.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case DspIndexRole:
        // Row 0 is shown as 1, row 4 as 5.
        return index.row() + 1;
    case ScriptNameRole:
        return m_rows.at(index.row()).scriptName();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ShutdownParamScriptInfoModel::roleNames() const
{
    return {{DspIndexRole, "dspIndex"}, {ScriptNameRole, "scriptName"}};
}

QVariant ShutdownParamScriptInfoModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return QVariantMap{{QStringLiteral("dspIndex"), row + 1},
                       {QStringLiteral("scriptName"), m_rows.at(row).scriptName()}};
}

void ShutdownParamScriptInfoModel::updateData()
{
    // The last row passed to beginRemoveRows is inclusive; for an empty list it would be -1, so
    // the removal is skipped.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    fillRows();
    // An empty role list tells views that all roles may have changed; without rows there is no
    // valid index to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

void ShutdownParamScriptInfoModel::fillRows()
{
    const DataClass *entry =
        m_dataClasses
            ? m_dataClasses->dataClassMap.value(QStringLiteral("DATA_ID_EXTERNAL_EXEC_LIST"))
            : nullptr;
    const CommandClass *command =
        entry ? entry->commandMap.value(QStringLiteral("GET_SHUTDOWN_SCRIPT_INFO_LIST")) : nullptr;
    // A missing table, entry or command leaves the list without new rows and is not reported.
    if (!command)
        return;
    ConvertUtils convert;
    const QList<QVariant> scripts =
        command->listMap.value(QStringLiteral("ITEM_SHUTDOWN_SCRIPT_INFO_LIST"));
    for (const QVariant &element : scripts) {
        ShutdownParamScriptInfoData script;
        script.setScriptName(convert.convToCommandClass(element)
                                 .itemMap.value(QStringLiteral("STRUCT_SHUTDOWN_PARAM_SCRIPT_NAME"))
                                 .toString());
        // Rows are announced one at a time at the end: with two present, the next is inserted as
        // first and last row 2.
        const int at = m_rows.size();
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(script);
        endInsertRows();
    }
}
