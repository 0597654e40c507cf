#pragma once

#include <cstdint>

// One status reading of the UPS as the agent caches it: every value widened to
// 64 bits, the two temperatures sign-extended, and values the UPS did not
// report held as UpsData::INVALID_VALUE.
struct UpsStatusData
{
    uint64_t time = 0;
    uint32_t upsStatus = 0;
    uint32_t batteryStatus = 0;
    uint64_t inputVoltage = 0;
    uint64_t outputVoltage = 0;
    uint64_t inputFrequency = 0;
    uint64_t outputFrequency = 0;
    uint64_t load = 0;
    uint64_t batteryLevel = 0;
    int64_t internalTemperature = 0;
    uint64_t batteryVoltage = 0;
    int64_t batteryTemperature = 0;
    uint64_t remainingTime = 0; // minutes
};
