/*
 * Reads and writes shutdown parameters kept as decimal text in two maps and derives from them the
 * delays of the UPS orders. The typed getters pair a key with a default and go through readData,
 * which may store that default, so neither they nor the timings built on them are const. The
 * derived timings share one time base: second 0 is the start of the sequence, and the UPS step
 * follows after the start delay plus the external-command wait. An outlet's order delay is
 * therefore its stop time less those two.
 */
#include "ShutdownParamData.h"

#include "ShutdownNumberText.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
// Fallbacks for a key that is missing or does not convert. Times are in seconds, except the
// completion wait, which is in milliseconds. ShutdownSettings creates new files with the same
// numbers, so both places must change together.
constexpr int DEFAULT_UPS_OUTPUT_CONCENT = 0;
constexpr int DEFAULT_WAIT_TIME = 60;
constexpr int DEFAULT_SHUTDOWN_DELAY_TIME = 0;
constexpr int DEFAULT_WAIT_EXTERNAL_CMD_TIME = 0;
constexpr int DEFAULT_SHUTDOWN_EXE_TIME = 180;
constexpr int DEFAULT_OS_SHUTDOWN_MODE = 0;
constexpr int DEFAULT_VIRTUAL_SERVER_SHUTDOWN_MODE = 0;
constexpr int DEFAULT_UPS_AUTO_STOP = 1;
constexpr int DEFAULT_GUEST_OS_SHUTDOWN_MODE = 0;
constexpr int DEFAULT_EXTERNAL_DEVICE_WAIT_TIME = 0;
constexpr int DEFAULT_SHUTDOWN_COMPLETED_RETARD_MSEC_TIME = 2000;
// The longest delay a UPS order can carry.
constexpr int LONGEST_ORDER_DELAY = 1800;

// Narrows a 64-bit result by clamping, so 3,000,000,000 becomes 2,147,483,647 and does not wrap to
// a negative time.
int saturated(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
} // namespace

ShutdownParamData::ShutdownParamData(const ParamMap &osParams, const ParamMap &upsParams)
    : m_osParams(osParams), m_upsParams(upsParams)
{
}

int ShutdownParamData::readData(ParamMap &map, const std::string &key, int defaultValue,
                                const char *label)
{
    if (!map.empty()) {
        int value = 0;
        std::string error;
        // operator[] adds an empty text for a missing key, so a missing key takes the same path as
        // text that does not convert.
        if (convToInt(map[key], value, error))
            return value;
        std::printf("%s Data Convert Error [%s] : %s\n", label, key.c_str(), error.c_str());
    } else {
        std::printf("%s Data Size : %zu\n", label, map.size());
    }
    std::fflush(stdout);
    // This store also makes an empty map non-empty: after one read, the other missing keys are
    // logged as conversion errors and no longer by the map's size.
    map[key] = convToString(defaultValue);
    return defaultValue;
}

int ShutdownParamData::getOSData(const std::string &key, int defaultValue)
{
    return readData(m_osParams, key, defaultValue, "OS");
}

int ShutdownParamData::getUPSData(const std::string &key, int defaultValue)
{
    return readData(m_upsParams, key, defaultValue, "UPS");
}

void ShutdownParamData::setOSData(const std::string &key, int value)
{
    m_osParams[key] = convToString(value);
}

void ShutdownParamData::setUPSData(const std::string &key, int value)
{
    m_upsParams[key] = convToString(value);
}

int ShutdownParamData::getUPSOutputConcent()
{
    return getUPSData(KEY_SELECT_UPS_OUTPUT_CONCENT, DEFAULT_UPS_OUTPUT_CONCENT);
}

void ShutdownParamData::setUPSOutputConcent(int value)
{
    setUPSData(KEY_SELECT_UPS_OUTPUT_CONCENT, value);
}

int ShutdownParamData::getWaitTime()
{
    return getOSData(KEY_WAIT_TIME, DEFAULT_WAIT_TIME);
}

void ShutdownParamData::setWaitTime(int value)
{
    setOSData(KEY_WAIT_TIME, value);
}

int ShutdownParamData::getShutdownDelayTime()
{
    return getOSData(KEY_SHUTDOWN_DELAY_TIME, DEFAULT_SHUTDOWN_DELAY_TIME);
}

void ShutdownParamData::setShutdownDelayTime(int value)
{
    setOSData(KEY_SHUTDOWN_DELAY_TIME, value);
}

int ShutdownParamData::getWaitExternalCmdTime()
{
    return getOSData(KEY_WAIT_EXTERNAL_CMD_TIME, DEFAULT_WAIT_EXTERNAL_CMD_TIME);
}

void ShutdownParamData::setWaitExternalCmdTime(int value)
{
    setOSData(KEY_WAIT_EXTERNAL_CMD_TIME, value);
}

int ShutdownParamData::getShutdownExeTime()
{
    return getOSData(KEY_SHUTDOWN_EXE_TIME, DEFAULT_SHUTDOWN_EXE_TIME);
}

void ShutdownParamData::setShutdownExeTime(int value)
{
    setOSData(KEY_SHUTDOWN_EXE_TIME, value);
}

int ShutdownParamData::getOSShutdownMode()
{
    return getOSData(KEY_OS_SHUTDOWN_MODE, DEFAULT_OS_SHUTDOWN_MODE);
}

void ShutdownParamData::setOSShutdownMode(int value)
{
    setOSData(KEY_OS_SHUTDOWN_MODE, value);
}

int ShutdownParamData::getVirtualSvrShutdownMode()
{
    return getOSData(KEY_VIRTUAL_SERVER_SHUTDOWN_MODE, DEFAULT_VIRTUAL_SERVER_SHUTDOWN_MODE);
}

void ShutdownParamData::setVirtualSvrShutdownMode(int value)
{
    setOSData(KEY_VIRTUAL_SERVER_SHUTDOWN_MODE, value);
}

int ShutdownParamData::getUPSAutoStopType()
{
    return getUPSData(KEY_UPS_AUTO_STOP, DEFAULT_UPS_AUTO_STOP);
}

void ShutdownParamData::setUPSAutoStopType(int value)
{
    setUPSData(KEY_UPS_AUTO_STOP, value);
}

int ShutdownParamData::getVirtualSvrGuestShutdownMode()
{
    return getOSData(KEY_GUEST_OS_SHUTDOWN_MODE, DEFAULT_GUEST_OS_SHUTDOWN_MODE);
}

void ShutdownParamData::setVirtualSvrGuestShutdownMode(int value)
{
    setOSData(KEY_GUEST_OS_SHUTDOWN_MODE, value);
}

int ShutdownParamData::getExternalDeviceWaitTimeA()
{
    return getUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_A, DEFAULT_EXTERNAL_DEVICE_WAIT_TIME);
}

void ShutdownParamData::setExternalDeviceWaitTimeA(int value)
{
    setUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_A, value);
}

int ShutdownParamData::getExternalDeviceWaitTimeB()
{
    return getUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_B, DEFAULT_EXTERNAL_DEVICE_WAIT_TIME);
}

void ShutdownParamData::setExternalDeviceWaitTimeB(int value)
{
    setUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_B, value);
}

int ShutdownParamData::getExternalDeviceWaitTimeC()
{
    return getUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_C, DEFAULT_EXTERNAL_DEVICE_WAIT_TIME);
}

void ShutdownParamData::setExternalDeviceWaitTimeC(int value)
{
    setUPSData(KEY_EXTERNAL_DEVICE_WAIT_TIME_C, value);
}

void ShutdownParamData::setUPSIndex(const std::string &index)
{
    m_upsParams[KEY_UPS_INDEX] = index;
}

int ShutdownParamData::getShutdownCompRetardMsecTime()
{
    return getOSData(KEY_SHUTDOWN_COMPLETED_RETARD_MSEC_TIME,
                     DEFAULT_SHUTDOWN_COMPLETED_RETARD_MSEC_TIME);
}

int ShutdownParamData::getExternalDeviceWaitTime()
{
    int longest = getExternalDeviceWaitTimeA();
    const int b = getExternalDeviceWaitTimeB();
    if (b > longest)
        longest = b;
    const int c = getExternalDeviceWaitTimeC();
    if (c > longest)
        longest = c;
    return longest;
}

int ShutdownParamData::getTotalVYXShutdownExeTime()
{
    // The cast on the first term makes the whole sum 64-bit. With a delay of 30, a wait of 60 and
    // an OS time of 180 it is 270; a longest outlet time of 600 would win over it.
    const long long sequence = static_cast<long long>(getShutdownDelayTime()) +
                               getWaitExternalCmdTime() + getShutdownExeTime();
    const int outlets = getExternalDeviceWaitTime();
    return saturated(std::max<long long>(sequence, outlets));
}

// With a delay of 30 and a wait of 60, t = 300 gives 210 and t = 40 gives -50. The sign is kept
// because a negative result marks an outlet whose time ends before the UPS step.
int ShutdownParamData::getWaitTimeRemainingOutletValue(int t)
{
    return saturated(static_cast<long long>(t) - getShutdownDelayTime() - getWaitExternalCmdTime());
}

int ShutdownParamData::getEffectiveExternalDeviceWaitTimeA()
{
    const long long steps =
        static_cast<long long>(getShutdownDelayTime()) + getWaitExternalCmdTime();
    const long long shutDown = steps + getShutdownExeTime();
    const long long outlets = std::max(
        {getExternalDeviceWaitTimeA(), getExternalDeviceWaitTimeB(), getExternalDeviceWaitTimeC()});
    // With a delay of 30, a wait of 60 and an OS time of 180, steps is 90 and shutDown is 270.
    // Outlet times up to 269 give 270, and 600 stays 600.
    if (outlets < shutDown)
        return saturated(shutDown);
    // The limit applies to the order's delay, which counts from the UPS step, so steps is added to
    // it: with steps = 90, an outlet time of 5000 becomes 1890, and the order then carries 1800.
    return saturated(std::min(outlets, steps + LONGEST_ORDER_DELAY));
}

int ShutdownParamData::getWaitTimeRemainingOutletA()
{
    return std::max(0, getWaitTimeRemainingOutletValue(getEffectiveExternalDeviceWaitTimeA()));
}

int ShutdownParamData::getStoredWaitTimeRemainingOutletA()
{
    return std::max(0, getWaitTimeRemainingOutletValue(getExternalDeviceWaitTimeA()));
}

// Clamped for use in an order. registTimerOutletDelay takes the unclamped Value variant, since it
// needs the sign.
int ShutdownParamData::getWaitTimeRemainingOutletB()
{
    return std::max(0, getWaitTimeRemainingOutletBValue());
}

int ShutdownParamData::getWaitTimeRemainingOutletC()
{
    return std::max(0, getWaitTimeRemainingOutletCValue());
}

int ShutdownParamData::getWaitTimeRemainingOutletBValue()
{
    return getWaitTimeRemainingOutletValue(getExternalDeviceWaitTimeB());
}

int ShutdownParamData::getWaitTimeRemainingOutletCValue()
{
    return getWaitTimeRemainingOutletValue(getExternalDeviceWaitTimeC());
}

// Both clamps hold the result at 0 or above. With t = 28800, 90 seconds of waits and elapsed =
// 180, the result is 28530; a t shorter than the waits counts as 0 before elapsed is taken off.
long long ShutdownParamData::getSubtractsUPSShutdownElapseTimeSec(int t, long long elapsed)
{
    const long long remaining = std::max(0, getWaitTimeRemainingOutletValue(t));
    return std::max(0LL, remaining - elapsed);
}
