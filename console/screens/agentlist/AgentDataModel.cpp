/*
 * Turns the agent list reply in the data-class table into rows for QML. The constructor loads what
 * the table holds at that time; updateData() empties the list, reads the table again and moves the
 * local agent to the front. Rows are copies, so a newer reply shows only after the next
 * updateData(). Views read single values by role through data(), while get() hands out a whole row
 * as a map.
 */
#include "agentlist/AgentDataModel.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "DataClass.h"
#include "DataClassController.h"
#include "common/UpdateDataClass.h"

#include <QHostInfo>

namespace {

const QString AGENT_LIST_ENTRY = QStringLiteral("DATA_ID_AGENT_LIST_DISP");
const QString AGENT_LIST_COMMAND = QStringLiteral("GET_AGENT_LIST");
const QString AGENT_LIST_ITEM = QStringLiteral("ITEM_AGENT_INFO_LIST");

AgentData rowFrom(const CommandClass &record)
{
    // A key the record lacks gives an invalid QVariant, which converts to empty text or 0, so an
    // incomplete record still makes a row.
    const auto item = [&](const char *name) { return record.itemMap.value(QLatin1String(name)); };
    AgentData row;
    row.setAgentName(item("STRUCT_AGENT_INFO_AGENT_NAME").toString());
    row.setAgentType(item("STRUCT_AGENT_INFO_AGENT_TYPE").toInt());
    row.setUpsSeries(item("STRUCT_AGENT_INFO_UPS").toString());
    row.setUpsState(item("STRUCT_AGENT_INFO_UPS_STATE").toInt());
    row.setBatteryState(item("STRUCT_AGENT_INFO_BATTERY_STATE").toInt());
    row.setComPort(item("STRUCT_AGENT_INFO_COM").toString());
    row.setComState(item("STRUCT_AGENT_INFO_COM_STATE").toInt());
    row.setIpAddress(item("STRUCT_AGENT_INFO_IPADDRESS").toString());
    row.setPortNo(item("STRUCT_AGENT_INFO_PORT").toInt());
    return row;
}

} // namespace

AgentDataModel::AgentDataModel(DataClassController *dataClasses, QObject *parent)
    : QAbstractListModel(parent), m_dataClasses(dataClasses), m_hostName(QHostInfo::localHostName())
{
    initalize();
}

void AgentDataModel::initalize()
{
    fillRows();
}

int AgentDataModel::rowCount(const QModelIndex &) const
{
    return m_rows.size();
}

QVariant AgentDataModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const AgentData &row = m_rows.at(index.row());
    switch (role) {
    case AgentNameRole:
        return row.agentName();
    case AgentTypeRole:
        return row.agentType();
    case UpsSeriesRole:
        return row.upsSeries();
    case UpsStateRole:
        return row.upsState();
    case BatteryStateRole:
        return row.batteryState();
    case ComPortRole:
        return row.comPort();
    case ComStateRole:
        return row.comState();
    case IpAddressRole:
        return row.ipAddress();
    case PortNoRole:
        return row.portNo();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> AgentDataModel::roleNames() const
{
    return {{AgentNameRole, "agentName"},
            {AgentTypeRole, "agentType"},
            {UpsSeriesRole, "upsSeries"},
            {UpsStateRole, "upsState"},
            {BatteryStateRole, "batteryState"},
            {ComPortRole, "comPort"},
            {ComStateRole, "comState"},
            {IpAddressRole, "ipAddress"},
            {PortNoRole, "portNo"}};
}

QVariant AgentDataModel::get(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    QVariantMap values;
    const QHash<int, QByteArray> roles = roleNames();
    // Names and values come from roleNames() and data(), so a new role must be added to both to
    // appear here.
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        values.insert(QString::fromLatin1(role.value()), data(index(row, 0), role.key()));
    return values;
}

void AgentDataModel::updateData()
{
    // The last row passed to beginRemoveRows() is inclusive, so an empty list would announce the
    // invalid range 0 to -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    fillRows();
    sortAgentList();
    // The reordering is not announced as moves: every view reads all rows.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, 0), {});
}

// Appends without clearing, so a caller that reloads must empty the rows first. A missing entry or
// command adds nothing.
void AgentDataModel::fillRows()
{
    const DataClass *entry =
        m_dataClasses ? m_dataClasses->dataClassMap.value(AGENT_LIST_ENTRY) : nullptr;
    const CommandClass *command = entry ? entry->commandMap.value(AGENT_LIST_COMMAND) : nullptr;
    if (!command)
        return;
    ConvertUtils convert;
    for (const QVariant &element : command->listMap.value(AGENT_LIST_ITEM)) {
        const int at = m_rows.size();
        // The announcement must precede the append and name the row's future place: with two rows
        // present, the new one is row 2.
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(rowFrom(convert.convToCommandClass(element)));
        endInsertRows();
    }
}

bool AgentDataModel::isLocalAgentName(const QString &agentName, const QString &hostName)
{
    // An empty agent name must not match an empty host name.
    if (agentName.isEmpty())
        return false;
    // Both forms of the host name count: for "pc7.example.local" the full name is cut to
    // "pc7.example.loc" and the first label is "pc7".
    const QString firstLabel = hostName.section(QLatin1Char('.'), 0, 0);
    return agentName == UpdateDataClass::utf8Prefix(hostName, AGENT_NAME_MAX_BYTES) ||
           agentName == UpdateDataClass::utf8Prefix(firstLabel, AGENT_NAME_MAX_BYTES);
}

void AgentDataModel::sortAgentList()
{
    if (m_rows.size() < 2)
        return;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Moving row i to the front shifts only the rows before it, so the loop can go on at i +
        // 1. With the local agent last, A, B, L becomes L, A, B.
        if (isLocalAgentName(m_rows.at(i).agentName(), m_hostName))
            m_rows.move(i, 0);
    }
}
