/*
 * Shows the figures of the last BEGIN_SEARCH_DATALOG reply as rows of text for QML. initalize()
 * builds each item's name from a row kind and a field suffix, reads it through beginItem() and
 * formats it; data() then serves the stored text. The rows are a copy taken at construction or
 * updateData(), while searchHandle() and searchTotal() read the shared table at every call, so the
 * two can differ in age.
 */
#include "datalog/DataLogStatisticsModel.h"

#include "CommandClass.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "datalog/DataLogModel.h"

namespace {

// The measurements in role order: the item's suffix and whether it counts
// tenths.
struct StatisticsField
{
    QString DataLogStatisticsData::*field;
    const char *suffix;
    bool tenths;
    const char *role;
};

// The position here is the role number itself, as this Role enum starts at 0, so the order must
// follow the enum: loadCapacity at index 4 answers LoadCapacityRole.
const StatisticsField STATISTICS_FIELDS[] = {
    {&DataLogStatisticsData::inputVoltage, "INPUT_VOLTAGE", true, "dataLogInputVoltage"},
    {&DataLogStatisticsData::outputVoltage, "OUTPUT_VOLTAGE", true, "dataLogOutputVoltage"},
    {&DataLogStatisticsData::inputFreq, "INPUT_FREQ", true, "dataLogInputFreq"},
    {&DataLogStatisticsData::outputFreq, "OUTPUT_FREQ", true, "dataLogOutputFreq"},
    {&DataLogStatisticsData::loadCapacity, "LOAD_CAPACITY", false, "dataLogLoadCapacity"},
    {&DataLogStatisticsData::internalTemp, "INTERNAL_TEMP", true, "dataLogInternaltemp"},
    {&DataLogStatisticsData::backupTime, "BACKUP_TIME", false, "dataLogBackupTime"},
    {&DataLogStatisticsData::batteryVoltage, "BATTERY_VOLTAGE", true, "dataLogBatteryVoltage"},
    {&DataLogStatisticsData::batteryCapacity, "BATTERY_CAPACITY", false, "dataLogBatteryCapacity"},
};

// The rows' kinds, in row order.
const char *const STATISTICS_KINDS[] = {"MAX", "MIN", "AVERAGE"};

} // namespace

DataLogStatisticsModel::DataLogStatisticsModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses)
{
    initalize();
}

int DataLogStatisticsModel::rowCount(const QModelIndex &parent) const
{
    // A row has no children: a list that gave every row its rows again
    // would make an endless tree for a view that asks.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DataLogStatisticsModel::data(const QModelIndex &index, int role) const
{
    // The roles start at 0 and so share numbers with Qt's own: a request for Qt::DisplayRole, also
    // 0, returns the input voltage.
    if (index.row() < 0 || index.row() >= m_rows.size() || role < 0 ||
        role >= int(std::size(STATISTICS_FIELDS)))
        return QVariant();
    return m_rows.at(index.row()).*STATISTICS_FIELDS[role].field;
}

QHash<int, QByteArray> DataLogStatisticsModel::roleNames() const
{
    static QHash<int, QByteArray> names;
    // Filled at the first call and then shared by every instance, as the names do not depend on
    // the rows.
    if (names.isEmpty()) {
        for (int i = 0; i < int(std::size(STATISTICS_FIELDS)); ++i)
            names.insert(i, STATISTICS_FIELDS[i].role);
    }
    return names;
}

QString DataLogStatisticsModel::divide10(int tenths)
{
    // Uses DataLogModel's rule so that both lists write a value alike, such as 2305 as "230.5".
    return DataLogModel::divide10(tenths);
}

void DataLogStatisticsModel::updateData()
{
    deleteData();
    initalize();
    // Needs no test for an empty list, because initalize() has just added its three rows; the
    // range is 0 to 2.
    emit dataChanged(index(0), index(m_rows.size() - 1));
}

void DataLogStatisticsModel::deleteData()
{
    // An empty model skips the removal, whose last row would be -1.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    endRemoveRows();
}

int DataLogStatisticsModel::searchHandle() const
{
    // Without the entry or the item this is 0, the toInt() of an invalid QVariant.
    return beginItem(QStringLiteral("ITEM_DATALOG_SEARCH_HANDLE")).toInt();
}

int DataLogStatisticsModel::searchTotal() const
{
    return beginItem(QStringLiteral("ITEM_DATALOG_TOTAL_NUMBER")).toInt();
}

// An absent table, entry, command or item ends in an invalid QVariant, which callers turn into 0
// or empty text.
QVariant DataLogStatisticsModel::beginItem(const QString &name) const
{
    const DataClass *entry = m_dataClasses
                                 ? m_dataClasses->dataClassMap.value(
                                       QStringLiteral("DATA_ID_BEGIN_SEARCH_DATALOG"), nullptr)
                                 : nullptr;
    const CommandClass *begin =
        entry ? entry->commandMap.value(QStringLiteral("BEGIN_SEARCH_DATALOG"), nullptr) : nullptr;
    return begin ? begin->itemMap.value(name) : QVariant();
}

// Appends to whatever is there, so updateData() clears first; otherwise a second call would make
// six rows. The rows are added even when the table has no figures: tenths then read "0.0" and the
// other fields are empty.
void DataLogStatisticsModel::initalize()
{
    for (const char *kind : STATISTICS_KINDS) {
        const int row = m_rows.size();
        beginInsertRows(QModelIndex(), row, row);
        DataLogStatisticsData shown;
        for (const StatisticsField &field : STATISTICS_FIELDS) {
            // The kind MAX and the suffix INPUT_VOLTAGE, for example, give
            // ITEM_DATALOG_RECORD_MAX_INPUT_VOLTAGE.
            const QVariant value =
                beginItem(QStringLiteral("ITEM_DATALOG_RECORD_%1_%2").arg(kind, field.suffix));
            shown.*field.field = field.tenths ? divide10(value.toInt()) : value.toString();
        }
        m_rows.append(shown);
        endInsertRows();
    }
}
