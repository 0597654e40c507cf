/*
 * Holds the values of one list row between AgentDataModel's reading of a reply record and its
 * answers to the views. The setters store what they are given without range checks.
 */
#pragma once

#include <QString>

// One row of the agent list: one agent and one of its UPS units.
class AgentData
{
public:
    QString agentName() const { return m_agentName; }
    int agentType() const { return m_agentType; }
    QString upsSeries() const { return m_upsSeries; }
    int upsState() const { return m_upsState; }
    int batteryState() const { return m_batteryState; }
    QString comPort() const { return m_comPort; }
    int comState() const { return m_comState; }
    QString ipAddress() const { return m_ipAddress; }
    int portNo() const { return m_portNo; }

    // Text setters take their argument by value and move it into the field, so a temporary string
    // is not copied again.
    void setAgentName(QString value) { m_agentName = std::move(value); }
    void setAgentType(int value) { m_agentType = value; }
    void setUpsSeries(QString value) { m_upsSeries = std::move(value); }
    void setUpsState(int value) { m_upsState = value; }
    void setBatteryState(int value) { m_batteryState = value; }
    void setComPort(QString value) { m_comPort = std::move(value); }
    void setComState(int value) { m_comState = value; }
    void setIpAddress(QString value) { m_ipAddress = std::move(value); }
    void setPortNo(int value) { m_portNo = value; }

private:
    QString m_agentName;
    // Numbers start at 0, which is also what a missing reply value becomes, so 0 cannot be told
    // from "not reported".
    int m_agentType = 0;
    QString m_upsSeries;
    int m_upsState = 0;
    int m_batteryState = 0;
    QString m_comPort;
    int m_comState = 0;
    QString m_ipAddress;
    int m_portNo = 0;
};
