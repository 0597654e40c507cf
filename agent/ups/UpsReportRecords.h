#pragma once

#include <cstdint>
#include <string>

// The UPS record of the agent lists and of the console's port list.
struct upsInfoRemoteAgent
{
    uint8_t valid = 0;
    std::string identify;
    std::string model;
    std::string upsState;     // UPS display code in decimal
    std::string batteryState; // battery display code in decimal
    std::string port;
    std::string commError; // "0" connected
};

// The connection record the UPS controller registers for a newly adopted UPS.
struct upsConnectInfo
{
    std::string identify;
    std::string model;
    std::string serial;
    std::string port;
    std::string commState; // "1" connected, "0" the UPS reports a communication error
};

// The UPS's settings as the agent stores them in its own copy, one text per key.
struct upsComparisionData
{
    std::string buzzer; // in the agent's coding: 0 silent, 2 sounds
    std::string batteryLifeTest;
    std::string outputVoltage;
    std::string inputSensitivity;
    std::string batteryReplace;
    std::string autoReboot;
    std::string delayStart;
    std::string rebootBatteryLevel;
    std::string onADelay; // seconds
    std::string onBDelay;
    std::string onCDelay;
    std::string coldStart;
    std::string outletBControl;
    std::string outletCControl;
};
