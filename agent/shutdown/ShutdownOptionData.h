#pragma once

#include <map>
#include <string>

// Option keys, in the fixed order of the option reply and of the arguments
// of SET_SHUTDOWN_OPTION.
const std::string KEY_OPTION_URGENT_SHUTDOWN = "URGENT_SHUTDOWN";
const std::string KEY_OPTION_LACK_OF_REMAINING_UPTIME = "LACK_OF_REMAINING_UPTIME";
const std::string KEY_OPTION_COMMUNICATION_ERROR = "COMMUNICATION_ERROR";
const std::string KEY_OPTION_HW_ABNORMAL = "HW_ABNORMAL";
const std::string KEY_OPTION_OUTPUT_OVER_VOLTAGE = "OUTPUT_OVER_VOLTAGE";
const std::string KEY_OPTION_DC_BUS_VOLTAGE_ERROR = "DC_BUS_VOLTAGE_ERROR";
const std::string KEY_OPTION_OVER_LOAD_TIME_OUT = "OVER_LOAD_TIME_OUT";
const std::string KEY_OPTION_OUTPUT_SHORT = "OUTPUT_SHORT";
const std::string KEY_OPTION_BATTERY_OVER_CHARGE = "BATTERY_OVER_CHARGE";
const std::string KEY_OPTION_BATTERY_UNDER_CHARGE = "BATTERY_UNDER_CHARGE";
const std::string KEY_OPTION_OVER_TEMPERATURE = "OVER_TEMPERATURE";
const std::string KEY_OPTION_FAN_FAIL = "FAN_FAIL";
const std::string KEY_OPTION_TX_FAIL = "TX_FAIL";
const std::string KEY_OPTION_BATTERY_WEAK = "BATTERY_WEAK";
const std::string KEY_OPTION_TEST_FAIL_BATTERY_WEAK = "TEST_FAIL_BATTERY_WEAK";
const std::string KEY_OPTION_TEST_FAIL_HW_ABNORMAL = "TEST_FAIL_HW_ABNORMAL";
const std::string KEY_OPTION_BYPASS = "BYPASS";
const std::string KEY_OPTION_OVER_LOAD = "OVER_LOAD";

// The 18 shutdown option flags: which UPS fault events may start a
// shutdown. A flag is on when its value is a non-zero number.
class ShutdownOptionData
{
public:
    using OptionMap = std::map<std::string, std::string>;

    struct Flag
    {
        const std::string *key;
        int defaultValue;
    };
    static constexpr int FLAG_COUNT = 18;
    // The flags in their fixed order, with their defaults.
    static const Flag *flags();

    ShutdownOptionData() = default;
    explicit ShutdownOptionData(const OptionMap &values) : m_values(values) {}

    const OptionMap &values() const { return m_values; }

    // The key's number; a value that is no 32-bit number, a missing key or an
    // empty record gives the fallback, which the record then holds.
    int getData(const std::string &key, int fallback);
    void setData(const std::string &key, int value);

    bool getUrgentShutdownFlag();
    void setUrgentShutdownFlag(int value);
    bool getLackofRemainingUpTimeFlag();
    void setLackofRemainingUpTimeFlag(int value);
    bool getCommuErrorFlag();
    void setCommuErrorFlag(int value);
    bool getHWAbnormalFlag();
    void setHWAbnormalFlag(int value);
    bool getOverVoltageFlag();
    void setOverVoltageFlag(int value);
    bool getDCBusFlag();
    void setDCBusFlag(int value);
    bool getOverLoadTimeOutFlag();
    void setOverLoadTimeOutFlag(int value);
    bool getOutputShortFlag();
    void setOutputShortFlag(int value);
    bool getBatteryOverChargeFlag();
    void setBatteryOverChargeFlag(int value);
    bool getBatterUnderChargeFlag();
    void setBatterUnderChargeFlag(int value);
    bool getOverTemperatureFlag();
    void setOverTemperatureFlag(int value);
    bool getFanFlag();
    void setFanFlag(int value);
    bool getTXFlag();
    void setTXFlag(int value);
    bool getBatteryWeakFlag();
    void setBatteryWeakFlag(int value);
    bool getTestWeakFlag();
    void setTestWeakFlag(int value);
    bool getTestHWAbnormalFlag();
    void setTestHWAbnormalFlag(int value);
    bool getBypassFlag();
    void setBypassFlag(int value);
    bool getOverLoadCapacityFlag();
    void setOverLoadCapacityFlag(int value);

private:
    bool flag(int index);

    OptionMap m_values;
};
