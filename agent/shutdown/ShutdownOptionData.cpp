/*
 * Reads and writes shutdown option flags held as text in a key-value record. A named getter passes
 * its fixed position to flag(), which takes the key and default from the table and asks getData
 * for the number; a named setter goes by key straight to setData. Reading can therefore change the
 * record, because a fallback is stored on the way out, which is why the getters are not const.
 */
#include "ShutdownOptionData.h"

#include "ShutdownNumberText.h"

#include <cstdio>

// The row order is a contract: the getters below name rows by literal position, and the option
// reply walks the table from first to last. Moving or inserting a row means renumbering the
// getters and changes the reply; the setters go by key and are not affected.
const ShutdownOptionData::Flag *ShutdownOptionData::flags()
{
    // Built on first use, so the key texts exist before it points at them.
    static const Flag table[FLAG_COUNT] = {
        {&KEY_OPTION_URGENT_SHUTDOWN, 1},
        {&KEY_OPTION_LACK_OF_REMAINING_UPTIME, 1},
        {&KEY_OPTION_COMMUNICATION_ERROR, 0},
        {&KEY_OPTION_HW_ABNORMAL, 0},
        {&KEY_OPTION_OUTPUT_OVER_VOLTAGE, 0},
        {&KEY_OPTION_DC_BUS_VOLTAGE_ERROR, 0},
        {&KEY_OPTION_OVER_LOAD_TIME_OUT, 0},
        {&KEY_OPTION_OUTPUT_SHORT, 0},
        {&KEY_OPTION_BATTERY_OVER_CHARGE, 0},
        {&KEY_OPTION_BATTERY_UNDER_CHARGE, 0},
        {&KEY_OPTION_OVER_TEMPERATURE, 0},
        {&KEY_OPTION_FAN_FAIL, 0},
        {&KEY_OPTION_TX_FAIL, 0},
        {&KEY_OPTION_BATTERY_WEAK, 0},
        {&KEY_OPTION_TEST_FAIL_BATTERY_WEAK, 0},
        {&KEY_OPTION_TEST_FAIL_HW_ABNORMAL, 0},
        {&KEY_OPTION_BYPASS, 0},
        {&KEY_OPTION_OVER_LOAD, 0},
    };
    return table;
}

int ShutdownOptionData::getData(const std::string &key, int fallback)
{
    // An empty record gets its own message; once the first fallback is stored, the next missing
    // key takes the conversion branch instead.
    if (m_values.empty()) {
        std::printf("Data Size : %zu\n", m_values.size());
    } else {
        const auto found = m_values.find(key);
        int value = 0;
        std::string error;
        // A missing key is passed on as empty text, which convToInt refuses as "invalid argument",
        // so it shares the path of unreadable text. Text such as "1x" still counts as 1.
        if (convToInt(found == m_values.end() ? std::string() : found->second, value, error))
            return value;
        std::printf(" Convert Error [%s] : %s\n", key.c_str(), error.c_str());
    }
    std::fflush(stdout);
    // Storing the fallback makes later reads succeed without another message: URGENT_SHUTDOWN read
    // from an empty record stores "1" and returns 1.
    m_values[key] = convToString(fallback);
    return fallback;
}

void ShutdownOptionData::setData(const std::string &key, int value)
{
    m_values[key] = convToString(value);
}

// The index goes straight into the table, so it must lie in 0 to FLAG_COUNT - 1, that is 0 to 17.
bool ShutdownOptionData::flag(int index)
{
    const Flag &f = flags()[index];
    return getData(*f.key, f.defaultValue) != 0;
}

// clang-format off
bool ShutdownOptionData::getUrgentShutdownFlag() { return flag(0); }
// Setters keep the number as given: 2 is stored as "2" and reads back as on, though ShutdownParam
// refuses to store such a record.
void ShutdownOptionData::setUrgentShutdownFlag(int value) { setData(KEY_OPTION_URGENT_SHUTDOWN, value); }
bool ShutdownOptionData::getLackofRemainingUpTimeFlag() { return flag(1); }
void ShutdownOptionData::setLackofRemainingUpTimeFlag(int value) { setData(KEY_OPTION_LACK_OF_REMAINING_UPTIME, value); }
bool ShutdownOptionData::getCommuErrorFlag() { return flag(2); }
void ShutdownOptionData::setCommuErrorFlag(int value) { setData(KEY_OPTION_COMMUNICATION_ERROR, value); }
bool ShutdownOptionData::getHWAbnormalFlag() { return flag(3); }
void ShutdownOptionData::setHWAbnormalFlag(int value) { setData(KEY_OPTION_HW_ABNORMAL, value); }
bool ShutdownOptionData::getOverVoltageFlag() { return flag(4); }
void ShutdownOptionData::setOverVoltageFlag(int value) { setData(KEY_OPTION_OUTPUT_OVER_VOLTAGE, value); }
bool ShutdownOptionData::getDCBusFlag() { return flag(5); }
void ShutdownOptionData::setDCBusFlag(int value) { setData(KEY_OPTION_DC_BUS_VOLTAGE_ERROR, value); }
bool ShutdownOptionData::getOverLoadTimeOutFlag() { return flag(6); }
void ShutdownOptionData::setOverLoadTimeOutFlag(int value) { setData(KEY_OPTION_OVER_LOAD_TIME_OUT, value); }
bool ShutdownOptionData::getOutputShortFlag() { return flag(7); }
void ShutdownOptionData::setOutputShortFlag(int value) { setData(KEY_OPTION_OUTPUT_SHORT, value); }
bool ShutdownOptionData::getBatteryOverChargeFlag() { return flag(8); }
void ShutdownOptionData::setBatteryOverChargeFlag(int value) { setData(KEY_OPTION_BATTERY_OVER_CHARGE, value); }
bool ShutdownOptionData::getBatterUnderChargeFlag() { return flag(9); }
void ShutdownOptionData::setBatterUnderChargeFlag(int value) { setData(KEY_OPTION_BATTERY_UNDER_CHARGE, value); }
bool ShutdownOptionData::getOverTemperatureFlag() { return flag(10); }
void ShutdownOptionData::setOverTemperatureFlag(int value) { setData(KEY_OPTION_OVER_TEMPERATURE, value); }
bool ShutdownOptionData::getFanFlag() { return flag(11); }
void ShutdownOptionData::setFanFlag(int value) { setData(KEY_OPTION_FAN_FAIL, value); }
bool ShutdownOptionData::getTXFlag() { return flag(12); }
void ShutdownOptionData::setTXFlag(int value) { setData(KEY_OPTION_TX_FAIL, value); }
bool ShutdownOptionData::getBatteryWeakFlag() { return flag(13); }
void ShutdownOptionData::setBatteryWeakFlag(int value) { setData(KEY_OPTION_BATTERY_WEAK, value); }
// Row 14 is the test result, kept apart from the plain battery-weak flag in row 13.
bool ShutdownOptionData::getTestWeakFlag() { return flag(14); }
void ShutdownOptionData::setTestWeakFlag(int value) { setData(KEY_OPTION_TEST_FAIL_BATTERY_WEAK, value); }
bool ShutdownOptionData::getTestHWAbnormalFlag() { return flag(15); }
void ShutdownOptionData::setTestHWAbnormalFlag(int value) { setData(KEY_OPTION_TEST_FAIL_HW_ABNORMAL, value); }
bool ShutdownOptionData::getBypassFlag() { return flag(16); }
void ShutdownOptionData::setBypassFlag(int value) { setData(KEY_OPTION_BYPASS, value); }
// The last row, 17, has the key OVER_LOAD; the overload time-out in row 6 is a separate flag.
bool ShutdownOptionData::getOverLoadCapacityFlag() { return flag(17); }
void ShutdownOptionData::setOverLoadCapacityFlag(int value) { setData(KEY_OPTION_OVER_LOAD, value); }
// clang-format on
