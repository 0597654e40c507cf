/*
 * Turns the record list stored under GET_SEARCH_DATALOG in the shared data table into rows of
 * ready-made text for QML. One table, RECORD_FIELDS, serves both sides: initalize() fills each row
 * through it, and data() and roleNames() look roles up in it. The rows are a copy, not a live
 * view, so a newly fetched page shows only after updateData().
 */
#include "datalog/DataLogModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"

namespace {

// The record's fields in role order; tenths are shown with one decimal.
struct RecordField
{
    QString DataLogData::*field;
    const char *item;
    bool tenths;
    const char *role;
};

// The position in this table is the role's offset from DateRole, so the order must match the Role
// enum: inputFreq at index 3 answers DateRole + 3, which is InputFreqRole.
const RecordField RECORD_FIELDS[] = {
    {&DataLogData::date, "STRUCT_DATALOG_DATE", false, "dataLogDate"},
    {&DataLogData::inputVoltage, "STRUCT_DATALOG_INPUT_VOLTAGE", true, "dataLogInputVoltage"},
    {&DataLogData::outputVoltage, "STRUCT_DATALOG_OUTPUT_VOLTAGE", true, "dataLogOutputVoltage"},
    {&DataLogData::inputFreq, "STRUCT_DATALOG_INPUT_FREQ", true, "dataLogInputFreq"},
    {&DataLogData::outputFreq, "STRUCT_DATALOG_OUTPUT_FREQ", true, "dataLogOutputFreq"},
    {&DataLogData::loadCapacity, "STRUCT_DATALOG_LOAD_CAPACITY", false, "dataLogLoadCapacity"},
    {&DataLogData::internalTemp, "STRUCT_DATALOG_INTERNAL_TEMP", true, "dataLogInternaltemp"},
    {&DataLogData::backupTime, "STRUCT_DATALOG_BACKUP_TIME", false, "dataLogBackupTime"},
    {&DataLogData::batteryVoltage, "STRUCT_DATALOG_BATTERY_VOLTAGE", true, "dataLogBatteryVoltage"},
    {&DataLogData::batteryCapacity, "STRUCT_DATALOG_BATTERY_CAPACITY", false,
     "dataLogBatteryCapacity"},
};

// Gives null when the table, its entry or the command is absent, so the caller has one pointer to
// test.
const CommandClass *pageCommand(const DataClassController *table)
{
    const DataClass *entry =
        table ? table->dataClassMap.value(QStringLiteral("DATA_ID_GET_SEARCH_DATALOG"), nullptr)
              : nullptr;
    return entry ? entry->commandMap.value(QStringLiteral("GET_SEARCH_DATALOG"), nullptr) : nullptr;
}

} // namespace

DataLogModel::DataLogModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    initalize();
}

int DataLogModel::rowCount(const QModelIndex &parent) const
{
    // A row has no children: a list that gave every row its rows again
    // would make an endless tree for a view that asks.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DataLogModel::data(const QModelIndex &index, int role) const
{
    // Qt's own roles, such as Qt::DisplayRole, lie below DateRole; they give a negative field and
    // get an empty QVariant.
    const int field = role - DateRole;
    if (index.row() < 0 || index.row() >= m_rows.size() || field < 0 ||
        field >= int(std::size(RECORD_FIELDS)))
        return QVariant();
    return m_rows.at(index.row()).*RECORD_FIELDS[field].field;
}

QHash<int, QByteArray> DataLogModel::roleNames() const
{
    static QHash<int, QByteArray> names;
    if (names.isEmpty()) {
        for (int i = 0; i < int(std::size(RECORD_FIELDS)); ++i)
            names.insert(DateRole + i, RECORD_FIELDS[i].role);
    }
    return names;
}

QString DataLogModel::divide10(int tenths)
{
    QString text = QString::number(tenths);
    // A single digit needs a leading zero: "-7" gets "0." after its sign and becomes "-0.7", while
    // 0 becomes "0.0". From two digits on the point goes before the last one, so -12 gives "-1.2".
    if (tenths >= -9 && tenths <= -1)
        text.insert(1, QStringLiteral("0."));
    else if (tenths >= 0 && tenths <= 9)
        text.prepend(QStringLiteral("0."));
    else
        text.insert(text.size() - 1, QLatin1Char('.'));
    return text;
}

void DataLogModel::updateData()
{
    deleteData();
    initalize();
    // An empty page has no first and last index to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(m_rows.size() - 1));
}

void DataLogModel::deleteData()
{
    // beginRemoveRows() needs a last row that is not below the first; an empty list would pass 0
    // and -1.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    endRemoveRows();
}

void DataLogModel::initalize()
{
    const CommandClass *page = pageCommand(m_dataClasses);
    if (!page)
        return;
    ConvertUtils convert;
    const QList<QVariant> records = page->listMap.value(QStringLiteral("ITEM_DATALOG_LIST"));
    for (const QVariant &element : records) {
        const CommandClass record = convert.convToCommandClass(element);
        const int row = m_rows.size();
        // Views must be told of the row before it is in m_rows, so the append has to stay between
        // the begin and end calls.
        beginInsertRows(QModelIndex(), row, row);
        DataLogData shown;
        for (const RecordField &field : RECORD_FIELDS) {
            // An item missing from the record shows as "0.0" where tenths are expected and as
            // empty text otherwise.
            const QVariant value = record.itemMap.value(QLatin1String(field.item));
            shown.*field.field = field.tenths ? divide10(value.toInt()) : value.toString();
        }
        m_rows.append(shown);
        endInsertRows();
    }
}
