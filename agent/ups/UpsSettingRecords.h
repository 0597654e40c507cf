#pragma once

#include <string>

// Records of UPS settings handed to the UPS controller; every field is a text.
// The *Enable records hold "1" for a key the UPS lets the agent write, else "0".

struct upsSensitivityInfo
{
    std::string outputVoltage;
    std::string inputSensitivity;
};

struct upsBatteryChangeInfo
{
    std::string installationDate;
    std::string replaceDate;
};

struct upsRebootInfo
{
    std::string autoReboot;
    std::string delayStart;         // plain decimal
    std::string rebootBatteryLevel; // plain decimal
};

struct upsRebootInfoEnable
{
    std::string autoReboot;
    std::string delayStart;
    std::string rebootBatteryLevel;
};

// Seconds.
struct upsOutputDelayInfo
{
    std::string onADelay;
    std::string onBDelay;
    std::string onCDelay;
};

struct upsOutputDelayInfoEnable
{
    std::string onADelay;
    std::string onBDelay;
    std::string onCDelay;
};

// The selectable seconds of each key, comma-separated.
struct upsOutputDelayInfoList
{
    std::string onADelay;
    std::string onBDelay;
    std::string onCDelay;
};

struct upsShutdownParamEnable
{
    std::string outletB;
    std::string outletC;
    std::string maxBackupTime;
};
