#pragma once

#include <cstdint>

// The first 22 values of a status range reading, widened to 64 bits (the two
// temperatures sign-extended); the sensitivity and synchronisation modes of
// the library's record are not kept.
struct UpsStatusRangeData
{
    uint64_t inputVoltageLowError = 0;
    uint64_t inputVoltageLowWarning = 0;
    uint64_t inputVoltageNominal = 0;
    uint64_t inputVoltageHighWarning = 0;
    uint64_t inputVoltageHighError = 0;
    uint64_t outputVoltageLow = 0;
    uint64_t outputVoltageNominal = 0;
    uint64_t outputVoltageHigh = 0;
    uint64_t inputFrequencyLow = 0;
    uint64_t inputFrequencyNominal = 0;
    uint64_t inputFrequencyHigh = 0;
    uint64_t outputFrequencyLow = 0;
    uint64_t outputFrequencyNominal = 0;
    uint64_t outputFrequencyHigh = 0;
    uint64_t loadWarning = 0;
    uint64_t loadCritical = 0;
    uint64_t batteryLowLevel = 0;
    int64_t internalTemperatureHigh = 0;
    uint64_t batteryVoltageLow = 0;
    uint64_t batteryVoltageNominal = 0;
    uint64_t batteryVoltageHigh = 0;
    int64_t batteryTemperatureHigh = 0;
};
