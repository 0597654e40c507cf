/*
 * Flattens nested agent and UPS records into rows. The base gets an empty record format and no
 * fields, because readRecord() is overridden to call convertAgent(), which does the reading.
 */
#include "ConvertGetAgentListRes.h"

#include "ReplyReader.h"

namespace {

// In the order of the agent format in convertAgent(); values are matched by position.
const ReplyFields agentFields = {
    {"STRUCT_AGENT_INFO_AGENT_NAME", ReplyField::Text},
    {"STRUCT_AGENT_INFO_AGENT_TYPE", ReplyField::Number},
    {"STRUCT_AGENT_INFO_IPADDRESS", ReplyField::Text},
    {"STRUCT_AGENT_INFO_PORT", ReplyField::Number},
};

// In the order of the UPS format in convertAgent().
const ReplyFields upsFields = {
    {"STRUCT_AGENT_INFO_UPS", ReplyField::Text},
    {"STRUCT_AGENT_INFO_UPS_STATE", ReplyField::Number},
    {"STRUCT_AGENT_INFO_BATTERY_STATE", ReplyField::Number},
    {"STRUCT_AGENT_INFO_COM", ReplyField::Text},
    {"STRUCT_AGENT_INFO_COM_STATE", ReplyField::Number},
};

// The UPS fields of an agent that has no UPS.
QMap<QString, QVariant> withoutUps(QMap<QString, QVariant> row)
{
    row.insert("STRUCT_AGENT_INFO_UPS", QVariant(QString("")));
    row.insert("STRUCT_AGENT_INFO_UPS_STATE", QVariant(qlonglong(-1)));
    row.insert("STRUCT_AGENT_INFO_BATTERY_STATE", QVariant(qlonglong(-1)));
    row.insert("STRUCT_AGENT_INFO_COM", QVariant(QString("")));
    row.insert("STRUCT_AGENT_INFO_COM_STATE", QVariant(qlonglong(-1)));
    return row;
}

} // namespace

ConvertGetAgentListRes::ConvertGetAgentListRes(QObject *parent)
    : ListReplyConverter("GET_AGENT_LIST", "ITEM_AGENT_INFO_LIST", std::string(), ReplyFields(),
                         ListFailure::KeepRowsRead, parent)
{
}

int ConvertGetAgentListRes::convertAgent(ReplyReader &reader, QList<QVariant> *rows) const
{
    // The format stops at a comma, leaving the record open for its UPS records.
    if (!reader.read("{%s,%n,%s,%n,"))
        return -1;
    QMap<QString, QVariant> agent;
    takeReplyFields(reader, agentFields, 0, &agent);

    QList<QVariant> agentRows;
    // Relies on a failed read of "}" leaving the reader where it was, so the UPS read starts at
    // the same place.
    while (!reader.read("}")) {
        if (!reader.read("{%s,%n,%n,%s,%n}"))
            return -1;
        // Starts from a copy of the agent's values, so two UPSs give two rows with equal agent
        // fields.
        QMap<QString, QVariant> row = agent;
        takeReplyFields(reader, upsFields, 0, &row);
        agentRows.append(makeReplyRow(row));
    }
    if (agentRows.isEmpty())
        agentRows.append(makeReplyRow(withoutUps(agent)));
    // This overload of append() adds the rows one by one, not as a nested list.
    rows->append(agentRows);
    return 0;
}

bool ConvertGetAgentListRes::readRecord(ReplyReader &reader, QList<QVariant> *rows) const
{
    return convertAgent(reader, rows) == 0;
}
