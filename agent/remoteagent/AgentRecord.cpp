/*
 * Compares two agent records field by field, with the UPS records in list order.
 */
#include "AgentRecord.h"

bool AgentRecord::operator==(const AgentRecord &other) const
{
    return m_agentName == other.m_agentName && m_agentType == other.m_agentType &&
           m_serverHost == other.m_serverHost && m_serverPort == other.m_serverPort &&
           m_upsRecords == other.m_upsRecords;
}
