#pragma once

#include <cstdint>
#include <string>

// One data-log record: when it was appended, which UPS, and the nine
// measurements (input and output voltage, input and output frequency, load,
// internal temperature, backup time, battery voltage, battery capacity).
struct DataElement
{
    static constexpr int VALUE_COUNT = 9;

    long long time = 0; // ms since the epoch
    std::string upsId;
    int16_t values[VALUE_COUNT] = {};
    std::string line; // the stored line it was read from
};
