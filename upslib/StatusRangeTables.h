#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kups {

// Voltage limits of a model line; 0x7FFFFFFF is a wildcard in key columns and
// "not available" in value columns.
struct _VRANGE_TABLE
{
    std::string pattern;  // searched in the model name
    uint32_t sensitivity; // key
    uint32_t inputLowError, inputLowWarning, nominalInput, inputHighWarning, inputHighError;
    uint32_t outputLow;
    uint32_t nominalOutput; // key, and the nominal output voltage
    uint32_t outputHigh;
    uint32_t batteryLowerTolerance, batteryUpperTolerance; // thousandths
};

struct _FRANGE_TABLE
{
    std::string pattern;
    uint32_t key; // synchronisation * 16 + on battery
    uint32_t inputLow, inputNominal, inputHigh, outputLow;
    uint32_t nominalOutput; // key, and the nominal output frequency
    uint32_t outputHigh, loadWarning, loadCritical;
};

struct _RANGE_TABLE
{
    std::string pattern;
    uint32_t batteryLowLevel, internalTemperatureHigh, unused;
    uint32_t batteryVoltageLow, batteryVoltage, batteryVoltageHigh, batteryTemperatureHigh;
};

struct StatusRangeTables
{
    std::vector<_VRANGE_TABLE> voltage;
    std::vector<_FRANGE_TABLE> frequency;
    std::vector<_RANGE_TABLE> battery;
    // The one model whose voltage rows are listed under its exact name.
    std::string fullNameModel;
};

// The tables from the range file: lines "V", "F" or "B", TAB, a pattern, TAB, the
// numbers separated by TAB ("*" for 0x7FFFFFFF), and one line "NAME<TAB>model".
// "#" starts a comment; a line with a wrong count of numbers is skipped.
const StatusRangeTables &statusRangeTables();
// "" restores the installed default.
void setStatusRangeFile(const std::string &path);

} // namespace kups
