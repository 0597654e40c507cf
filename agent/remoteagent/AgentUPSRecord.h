/*
 * Holds the state of one UPS as plain values: two texts and three enumerated codes, with no checks
 * in the setters. AgentUPSRecordConverter writes the codes as numbers and casts received numbers
 * back, so the numeric values here are part of the text agents exchange and must stay as they are.
 */
#pragma once

#include <QString>

// The console's UPS state codes, passed through unchanged.
enum RemoteAgentUPSState : qint32
{
    // The underlying type is fixed to qint32, so a received number outside this list can still be
    // cast and stored; code that switches on the state needs a default case.
    UPS_STATE_NONE = -1,
    UPS_STATE_ON_LINE = 0,
    UPS_STATE_COMMUNICATION_ERROR = 1,
    UPS_STATE_STANDBY = 2,
    UPS_STATE_AWAITING_SHUTDOWN = 3,
    UPS_STATE_AWAITING_REBOOT = 4,
    UPS_STATE_SHUTTING_DOWN = 5,
    UPS_STATE_FAILURE = 6,
    UPS_STATE_BACKUP = 7,
    UPS_STATE_TESTING = 8,
};

// The console's battery state codes, passed through unchanged.
enum RemoteAgentUPSBatteryState : qint32
{
    BATTERY_STATE_NONE = -1,
    BATTERY_STATE_NORMAL = 0,
    BATTERY_STATE_NOT_CONNECTED = 1,
    BATTERY_STATE_LOW = 2,
    BATTERY_STATE_WEAK = 3,
    BATTERY_STATE_TEST = 4,
    BATTERY_STATE_CHARGING = 5,
    BATTERY_STATE_DISCHARGING = 6,
    BATTERY_STATE_LIFE_EXCEEDED = 7,
    BATTERY_STATE_FAULT = 8,
};

// Has no code for an unknown state, unlike the two enums above with their -1.
enum RemoteAgentUPSCommunicationState : qint32
{
    UPS_COMMUNICATION_CONNECTED = 0,
    UPS_COMMUNICATION_NOT_CONNECTED = 1,
};

// One UPS of an agent as agents describe it to each other.
class AgentUPSRecord
{
public:
    QString getModelName() const { return m_modelName; }
    void setModelName(const QString &name) { m_modelName = name; }
    RemoteAgentUPSState getUPSState() const { return m_upsState; }
    void setUPSState(const RemoteAgentUPSState &state) { m_upsState = state; }
    RemoteAgentUPSBatteryState getBatteryState() const { return m_batteryState; }
    void setBatteryState(const RemoteAgentUPSBatteryState &state) { m_batteryState = state; }
    QString getCommunicationPort() const { return m_communicationPort; }
    void setCommunicationPort(const QString &port) { m_communicationPort = port; }
    RemoteAgentUPSCommunicationState getCommunicationState() const { return m_communicationState; }
    void setCommunicationState(const RemoteAgentUPSCommunicationState &state)
    {
        m_communicationState = state;
    }

    bool operator==(const AgentUPSRecord &other) const;

private:
    QString m_modelName;
    // A new record looks like a healthy UPS: on line, battery normal, connected. Just the empty
    // model name and port tell it from a real one, which matters where a failed parse returns such
    // a record.
    RemoteAgentUPSState m_upsState = UPS_STATE_ON_LINE;
    RemoteAgentUPSBatteryState m_batteryState = BATTERY_STATE_NORMAL;
    QString m_communicationPort;
    RemoteAgentUPSCommunicationState m_communicationState = UPS_COMMUNICATION_CONNECTED;
};
