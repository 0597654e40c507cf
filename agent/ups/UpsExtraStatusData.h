#pragma once

#include <cstdint>

// An extra-status reading: temperatures (sign-extended), battery voltage and
// the watts and volt-amperes of each outlet and of the whole load.
struct UpsExtraStatusData
{
    uint64_t time = 0;
    int64_t batteryTemperature = 0;
    int64_t circuitTemperature = 0;
    uint64_t batteryVoltage = 0;
    uint64_t loadAWatt = 0;
    uint64_t loadAVA = 0;
    uint64_t loadBWatt = 0;
    uint64_t loadBVA = 0;
    uint64_t loadCWatt = 0;
    uint64_t loadCVA = 0;
    uint64_t loadTotalWatt = 0;
    uint64_t loadTotalVA = 0;
};
