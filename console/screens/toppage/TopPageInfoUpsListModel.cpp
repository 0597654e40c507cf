/*
 * Copies the stored UPS-list reply into rows for a view and writes the id of the picked row to the
 * shared data table. updateData() sends no request, so an exchange has to fill the table before it
 * is called; views follow the rebuild through the model's remove and insert signals. The picked
 * row number outlives a rebuild and is compared with the new list only when getSelectRow() reads
 * it.
 */
#include "toppage/TopPageInfoUpsListModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

namespace {

const QString UPS_LIST_ENTRY = QStringLiteral("DATA_ID_UPS_LIST");
const QString UPS_LIST_COMMAND = QStringLiteral("GET_UPS_LIST");
const QString UPS_LIST_ITEM = QStringLiteral("ITEM_UPS_LIST");
// Where the other screens' actions find the UPS picked in a UPS list.
const QString SELECTED_UPS_ITEM = QStringLiteral("ITEM_LOCAL_SELECT_UPS_NUM");

} // namespace

TopPageInfoUpsListModel::TopPageInfoUpsListModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
}

// Row number and id can part here: row 5 of a three-row list is kept as 5, while the id is stored
// as an empty string.
void TopPageInfoUpsListModel::setSelectRow(int row)
{
    m_selectRow = row;
    recordSelectedUps(row);
}

// Gives -1 when there are no rows. A pick past the end falls back to the first row: with 3 stored
// and two rows left, the answer is 0 and the stored pick becomes 0 as well. The id in the data
// table is not rewritten.
int TopPageInfoUpsListModel::getSelectRow()
{
    if (m_rows.isEmpty()) {
        m_selectRow = 0;
        return -1;
    }
    if (m_selectRow < m_rows.size())
        return m_selectRow;
    m_selectRow = 0;
    return 0;
}

// Collects the row's values through data(), keyed by role name such as "comport".
QVariant TopPageInfoUpsListModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    QVariantMap values;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.constBegin(); role != roles.constEnd(); ++role)
        values.insert(QString::fromLatin1(role.value()), data(index(row, 0), role.key()));
    return values;
}

void TopPageInfoUpsListModel::updateData()
{
    // An empty list has no range to announce: the last row would be -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }

    QList<QVariant> records;
    const DataClass *entry =
        m_dataClasses ? m_dataClasses->dataClassMap.value(UPS_LIST_ENTRY) : nullptr;
    if (const CommandClass *command = entry ? entry->commandMap.value(UPS_LIST_COMMAND) : nullptr)
        records = command->listMap.value(UPS_LIST_ITEM);

    ConvertUtils convert;
    // Each UPS is announced as its own insertion at the end, at 0, then 1 and so on; the append
    // has to lie between the begin and end calls.
    for (const QVariant &element : qAsConst(records)) {
        const CommandClass record = convert.convToCommandClass(element);
        const int at = m_rows.size();
        beginInsertRows(QModelIndex(), at, at);
        UpsListData row;
        row.id = record.itemMap.value(QStringLiteral("STRUCT_UPS_ID")).toString();
        row.comport = record.itemMap.value(QStringLiteral("STRUCT_UPS_COMPORT")).toString();
        row.model = record.itemMap.value(QStringLiteral("STRUCT_UPS_MODEL")).toString();
        row.upsState = record.itemMap.value(QStringLiteral("STRUCT_UPS_STATE")).toInt();
        row.batteryState = record.itemMap.value(QStringLiteral("STRUCT_BATTERY_STATE")).toInt();
        m_rows.append(row);
        endInsertRows();
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0));
}

int TopPageInfoUpsListModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

// An invalid index has row -1 and so is caught by the range check.
QVariant TopPageInfoUpsListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const UpsListData &ups = m_rows.at(row);
    switch (role) {
    case IdRole:
        return ups.id;
    case ComportRole:
        return ups.comport;
    case ModelRole:
        return ups.model;
    case UpsStateRole:
        return ups.upsState;
    case BatteryStateRole:
        return ups.batteryState;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TopPageInfoUpsListModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{
        {IdRole, "id"},
        {ComportRole, "comport"},
        {ModelRole, "model"},
        {UpsStateRole, "upsState"},
        {BatteryStateRole, "batteryState"},
    };
    return roles;
}

// Takes the id from the rows as they are at the time of the pick; a later updateData() does not
// record it again.
void TopPageInfoUpsListModel::recordSelectedUps(int row)
{
    if (!m_dataClasses)
        return;
    const QString id = row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
    m_dataClasses->setDataClassVar(SELECTED_UPS_ITEM, id);
}
