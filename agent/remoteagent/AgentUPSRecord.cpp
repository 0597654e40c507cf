/*
 * Two UPS records are equal when all five fields match exactly; text is compared with case.
 */
#include "AgentUPSRecord.h"

bool AgentUPSRecord::operator==(const AgentUPSRecord &other) const
{
    return m_modelName == other.m_modelName && m_upsState == other.m_upsState &&
           m_batteryState == other.m_batteryState &&
           m_communicationPort == other.m_communicationPort &&
           m_communicationState == other.m_communicationState;
}
