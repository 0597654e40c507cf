#include "UPSDllUtils.h"

#include "LeadingInt.h"
#include "LibraryText.h"
#include "UPSDataConverter.h"
#include "UPSLogger.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <set>

// No connection is expressed as the pointer value -1, not as null, so checks must compare with
// this constant.
void *const UPSDllUtils::INVALID_HANDLE = reinterpret_cast<void *>(-1);

// The keys read when a UPS is adopted, in reading order. The empty string ends the table and the
// loops test for it, so a new key belongs before it.
const char *const UPSDllUtils::m_UPSAllkeyTable[] = {"MODEL",
                                                     "COLD_START",
                                                     "MAX_BACKUP_TIME",
                                                     "FUNCTION_TEST",
                                                     "BATTERY_LIFE_TEST",
                                                     "DELAY_START",
                                                     "REBOOT_BATTERY_LEVEL",
                                                     "AUTO_REBOOT",
                                                     "ON_A_DELAY",
                                                     "ON_B_DELAY",
                                                     "ON_C_DELAY",
                                                     "OFF_A_DELAY",
                                                     "OFF_B_DELAY",
                                                     "OFF_C_DELAY",
                                                     "UPS_INSTALLATION",
                                                     "BATTERY_REPLACE",
                                                     "RTC",
                                                     "OUTLET_A_ONOFF",
                                                     "OUTLET_B_ONOFF",
                                                     "OUTLET_C_ONOFF",
                                                     "OPERATING_TIME",
                                                     "BACKUP_COUNTER",
                                                     "BATTERY_UNIT",
                                                     "ABNORMAL_LOG",
                                                     "INPUT_LOG",
                                                     "OUTPUT_LOG",
                                                     "BUZZER",
                                                     "INPUT_SENSITIVITY",
                                                     "OUTPUT_VOLTAGE",
                                                     "SERIAL",
                                                     ""};

// The keys read again at every poll. Clocks, counters, logs, the function test and outlet A are
// left out, so their cached values date from the last full update. MODEL and SERIAL must stay here
// because the poll compares the identity built from them, and BATTERY_UNIT because its change
// raises event 1058. The empty string ends this table too.
const char *const UPSDllUtils::m_UPSObserveKeyTable[] = {"MODEL",
                                                         "COLD_START",
                                                         "MAX_BACKUP_TIME",
                                                         "BATTERY_LIFE_TEST",
                                                         "DELAY_START",
                                                         "REBOOT_BATTERY_LEVEL",
                                                         "AUTO_REBOOT",
                                                         "ON_A_DELAY",
                                                         "ON_B_DELAY",
                                                         "ON_C_DELAY",
                                                         "OFF_A_DELAY",
                                                         "OFF_B_DELAY",
                                                         "OFF_C_DELAY",
                                                         "UPS_INSTALLATION",
                                                         "BATTERY_REPLACE",
                                                         "OUTLET_B_ONOFF",
                                                         "OUTLET_C_ONOFF",
                                                         "BATTERY_UNIT",
                                                         "BUZZER",
                                                         "INPUT_SENSITIVITY",
                                                         "OUTPUT_VOLTAGE",
                                                         "SERIAL",
                                                         ""};

namespace {

// The top eleven bits, 21 to 31, treated as one condition: event 3010 is raised when the first of
// them appears, not for each bit.
constexpr uint32_t kHardwareFault = 0xFFE00000u;
// The flags whose events may start a shutdown: all but the communication
// error, a disconnected battery and the output's boost or buck.
constexpr uint32_t kShutdownCauses = ~(0x1u | 0x20u | 0x80u | 0x100u);
// Starting size for text reads, and the fixed reply size for raw commands.
constexpr unsigned long kTextBuffer = 2048;

void logInfo(const std::string &text)
{
    UPSLogger::instance()->outputLogInfo(text);
}

void logDetail(const std::string &text)
{
    UPSLogger::instance()->outputLogUtil(text);
}

std::string num(long long value)
{
    return std::to_string(value);
}

std::string unum(unsigned long long value)
{
    return std::to_string(value);
}

// A signed 32-bit field of a library record.
std::string snum(uint32_t value)
{
    // The cast reads the same bits as signed, so 4294967291 prints as -5.
    return std::to_string(static_cast<int32_t>(value));
}

// Runs one library call; an integer thrown out of it counts as a failure with the
// operation's "Try Error" line.
template <typename Call> bool guarded(const char *name, Call call, int32_t &code)
{
    try {
        // True only means that the call returned; the caller still has to compare the code with
        // UT_SUCCESS. Exceptions other than int pass through.
        code = call();
        return true;
    } catch (int thrown) {
        logInfo(std::string("[ERR] ") + name + "() Try Error : " + num(thrown));
        code = thrown;
        return false;
    }
}

// The library takes 32-bit delays; a larger request must fail there, not wrap into an
// accepted one.
unsigned int toLibrarySeconds(uint64_t value)
{
    // Without the clamp 4294967296 would wrap to 0, an immediate order; here it goes out as
    // 4294967295.
    return value > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(value);
}

// Indexed by the library's status, giving the display code. Statuses 1 and 2 share code 8, so the
// mapping cannot be reversed.
const uint32_t kUpsStatusTable[] = {0, 8, 8, 7, 6, 5, 4, 3, 2, 1};
// Indexed by the library's battery status; for example 3 gives 7 and 8 gives 1.
const uint32_t kBatteryStatusTable[] = {0, 6, 5, 7, 3, 8, 4, 2, 1};

} // namespace

// Reads the library version, which needs no open connection. A failure is only logged, so the
// object can be used without a version text.
UPSDllUtils::UPSDllUtils()
{
    int32_t code = 0;
    std::string version;
    const bool called = guarded(
        "getUPSVersionInfo",
        [&] {
            return readLibraryText(
                [](char *buffer, unsigned long *size) { return ut_VersionInfo(buffer, size); },
                kTextBuffer, version);
        },
        code);
    // guarded has already logged the thrown value, so nothing more is written here.
    if (!called)
        return;
    if (code == UT_SUCCESS) {
        m_dllVersion = version;
        std::cout << "getUPSVersionInfo success" << std::endl;
        logInfo("[INFO] DLL Version : " + m_dllVersion);
    } else {
        logInfo("[ERR] getUPSVersionInfo() Failed : " + num(code));
    }
}

UPSDllUtils::~UPSDllUtils()
{
    // Does nothing when no connection is open, since closeUPS returns at once for INVALID_HANDLE.
    closeUPS(m_upsHandle);
}

// ---- connection, identity, device lists ----

bool UPSDllUtils::closeUPS(void *handle)
{
    if (handle == INVALID_HANDLE)
        return false;
    const int32_t code = ut_CloseConnection(handle);
    if (code != UT_SUCCESS) {
        std::cout << "failed: " << code << std::endl;
        return false;
    }
    std::cout << "OK" << std::endl;
    m_upsHandle = INVALID_HANDLE;
    m_upsIdentify.clear();
    m_flagsBeforeClose = m_upsData.getAbnormalStatus().flags;
    m_upsData.clear();
    m_shutdownExecTime = -1;
    m_reportedShutdownExecTime = -1;
    return true;
}

bool UPSDllUtils::closeUPS()
{
    return closeUPS(m_upsHandle);
}

// Stores the identity that later polls are compared with. Without a connection the stored value is
// left alone.
void UPSDllUtils::setUPSIdentifyInfo()
{
    if (connected())
        m_upsIdentify = makeUPSIdentifyInfo();
}

// Serial number followed by model, without a separator. It is built from the cache, so both
// properties must have been read before.
std::string UPSDllUtils::makeUPSIdentifyInfo() const
{
    return m_upsData.getProp("SERIAL") + m_upsData.getProp("MODEL");
}

// Fills the identity on first use, in case the properties were not there when the UPS was adopted.
std::string UPSDllUtils::getUPSIdentifyInfo()
{
    if (m_upsIdentify.empty())
        setUPSIdentifyInfo();
    return m_upsIdentify;
}

// An empty id means that the caller does not care which UPS it is, and matches even without a
// connection.
bool UPSDllUtils::checkUpsID(const std::string &id)
{
    if (id.empty())
        return true;
    return id == getUPSIdentifyInfo();
}

// One connection is held at a time, so the count is 0 or 1. It depends on a known identity, not on
// the handle alone.
int UPSDllUtils::getUpsConnectNum()
{
    return getUPSIdentifyInfo().empty() ? 0 : 1;
}

// An empty list stands for both a failed call and no devices; callers cannot tell them apart.
std::vector<std::string> UPSDllUtils::getDeviceList(UPS_DEVICE_TYPE type)
{
    std::string text;
    const int32_t code = readLibraryText(
        [type](char *buffer, unsigned long *size) { return ut_ListDevice(buffer, size, type); },
        256, text);
    std::cout << "ListDevice = " << code << std::endl;
    if (code != UT_SUCCESS)
        return {};
    std::cout << "ListDevice = " << text << std::endl;
    std::vector<std::string> names;
    // Empty parts are dropped, so "COM1,,COM3" gives two names.
    for (const std::string &name : UpsData::split(text, ',')) {
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

bool UPSDllUtils::checkDeviceList()
{
    // Asks for devices of either kind; a failed listing counts as no device found.
    if (getDeviceList(UPS_DEVICE_AUTO).empty()) {
        logDetail("[ERR] Device Not Found");
        return false;
    }
    return true;
}

std::vector<std::string> UPSDllUtils::getCOMDeviceList()
{
    return getDeviceList(UPS_DEVICE_COM_ONLY);
}

// Builds the candidate ports for a connection attempt, and the order of the result depends on the
// kind. Kind 0 gives the USB devices, kind 1 the configured serial ports followed by USB, kind 2
// USB followed by every serial port. Another kind gives an empty list.
std::vector<std::string> UPSDllUtils::getOpenPortList(int kind,
                                                      const std::vector<std::string> &configured)
{
    const std::vector<std::string> serial = getDeviceList(UPS_DEVICE_COM_ONLY);
    const std::vector<std::string> usb = getDeviceList(UPS_DEVICE_USB_ONLY);
    std::vector<std::string> ports;
    switch (kind) {
    case 0:
        ports = usb;
        break;
    case 1:
        // Walks the ports that are present, so a configured name that the library does not list is
        // left out and the library's order is kept.
        for (const std::string &name : serial) {
            if (std::find(configured.begin(), configured.end(), name) != configured.end())
                ports.push_back(name);
        }
        ports.insert(ports.end(), usb.begin(), usb.end());
        break;
    case 2:
        ports = usb;
        ports.insert(ports.end(), serial.begin(), serial.end());
        break;
    default:
        break;
    }
    return ports;
}

// ---- status reads and display codes ----

bool UPSDllUtils::getUPSStatus()
{
    if (!connected())
        return false;
    UPS_STATUS_SET status;
    // Zeroed first, so a field the library does not fill has a defined value.
    std::memset(&status, 0, sizeof(status));
    int32_t code = 0;
    if (!guarded(
            "getUPSStatus", [&] { return ut_GetUPSStatus(m_upsHandle, &status); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSStatus() Failed : " + num(code));
        return false;
    }
    // Taken before setStatus overwrites it. The long line is written only when the UPS or battery
    // status differs, which keeps steady polling from filling the log.
    const UpsStatusData cached = m_upsData.getStatus();
    if (status.upsStatus != cached.upsStatus || status.batteryStatus != cached.batteryStatus) {
        logInfo("[INFO] getUPSStatus() time:" + unum(status.time) +
                " UPS Stat:" + snum(status.upsStatus) + " Bat Stat:" + snum(status.batteryStatus) +
                " In Vol:" + unum(status.inputVoltage) + " Out Vol:" + unum(status.outputVoltage) +
                " In Freq:" + unum(status.inputFrequency) +
                " Out Freq:" + unum(status.outputFrequency) + " Load:" + unum(status.load) +
                " BattLev:" + unum(status.batteryLevel) + " InTemp:" +
                snum(status.internalTemperature) + " BattVol:" + unum(status.batteryVoltage) +
                " BattTemp:" + snum(status.batteryTemperature) +
                " RemTime:" + unum(status.remainingTime));
    }
    // Reached only after a successful call, so a failed read leaves the last good status in the
    // cache.
    m_upsData.setStatus(status);
    return true;
}

bool UPSDllUtils::getUPSStatusRange()
{
    if (!connected())
        return false;
    UPS_STATUS_RANGE_SET range;
    std::memset(&range, 0, sizeof(range));
    int32_t code = 0;
    if (!guarded(
            "getUPSStatusRange", [&] { return ut_GetUPSStatusRange(m_upsHandle, &range, nullptr); },
            code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSStatusRange() Failed : " + num(code));
        return false;
    }
    const UpsStatusRangeData cached = m_upsData.getStatusRange();
    // Compared as the cache holds them, so a value the UPS does not report is not
    // taken for a change at every reading.
    const auto cachedForm = [](uint32_t value) {
        return value == UT_NOT_AVAILABLE ? UpsData::INVALID_VALUE : uint64_t(value);
    };
    // These two nominal values decide whether the whole range set is logged; a change in another
    // limit is stored without a line.
    if (cachedForm(range.inputVoltage) != cached.inputVoltageNominal ||
        cachedForm(range.outputFrequency) != cached.outputFrequencyNominal) {
        logInfo(
            "[INFO] getUPSStatusRange() InVol LE:" + unum(range.inputVoltageLowError) +
            " InVol LW:" + unum(range.inputVoltageLowWarning) + " InVol:" +
            unum(range.inputVoltage) + " InVol HW:" + unum(range.inputVoltageHighWarning) +
            " InVol HE:" + unum(range.inputVoltageHighError) +
            " OutVol L:" + unum(range.outputVoltageLow) + " OutVol:" + unum(range.outputVoltage) +
            " OutVol H:" + unum(range.outputVoltageHigh) +
            " InFreq L:" + unum(range.inputFrequencyLow) + " InFreq:" + unum(range.inputFrequency) +
            " InFreq H:" + unum(range.inputFrequencyHigh) + " OutFreq L:" +
            unum(range.outputFrequencyLow) + " OutFreq:" + unum(range.outputFrequency) +
            " OutFreq H:" + unum(range.outputFrequencyHigh) + " Load W:" + unum(range.loadWarning) +
            " Load C:" + unum(range.loadCritical) + " BatLowLev:" + unum(range.batteryLowLevel) +
            " InTemp H:" + snum(range.internalTemperatureHigh) +
            " BatVol L:" + unum(range.batteryVoltageLow) + " BatVol:" + unum(range.batteryVoltage) +
            " BatVol H:" + unum(range.batteryVoltageHigh) + " BatTemp H:" +
            snum(range.batteryTemperatureHigh) + " InSensMode:" + unum(range.inputSensitivityMode) +
            " FreqSyncMode:" + unum(range.frequencySyncMode));
    }
    m_upsData.setStatusRange(range);
    return true;
}

bool UPSDllUtils::getUPSStatusExtra()
{
    if (!connected())
        return false;
    UPS_EXTRA_STATUS_SET extra;
    std::memset(&extra, 0, sizeof(extra));
    int32_t code = 0;
    if (!guarded(
            "getUPSStatusExtra", [&] { return ut_GetUPSExtraStatus(m_upsHandle, &extra); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSStatusExtra() Failed : " + num(code));
        return false;
    }
    // Unlike the plain status, this is logged at each successful reading, whether or not anything
    // changed.
    logInfo("[INFO] getUPSStatusExtra() time:" + unum(extra.time) +
            " BatTemp:" + snum(extra.batteryTemperature) +
            " CirTemp:" + snum(extra.circuitTemperature) + " BatVol:" + unum(extra.batteryVoltage) +
            " LoadA wat:" + unum(extra.loadAWatt) + " LoadA vol:" + unum(extra.loadAVA) +
            " LoadB wat:" + unum(extra.loadBWatt) + " LoadB vol:" + unum(extra.loadBVA) +
            " LoadC wat:" + unum(extra.loadCWatt) + " LoadC vol:" + unum(extra.loadCVA) +
            " Load  wat:" + unum(extra.loadTotalWatt) + " Load  vol:" + unum(extra.loadTotalVA));
    m_upsData.setExtraStatus(extra);
    return true;
}

bool UPSDllUtils::getUPSStatusAbnormal()
{
    if (!connected())
        return false;
    UPS_ABNORMAL_STATUS_SET abnormal;
    std::memset(&abnormal, 0, sizeof(abnormal));
    int32_t code = 0;
    if (!guarded(
            "getUPSStatusAbnormal", [&] { return ut_GetUPSAbnormalStatus(m_upsHandle, &abnormal); },
            code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSStatusAbnormal() Failed : " + num(code));
        return false;
    }
    // Only the log line depends on the flag. A record with no flags must be stored as well, or
    // observeUpsInfo would never see a condition end.
    if (abnormal.flag != 0) {
        logInfo("[INFO] getUPSStatusAbnormal() time:" + unum(abnormal.time) +
                " flag:" + unum(abnormal.flag) + " code:" + unum(abnormal.code));
    }
    m_upsData.setAbnormalStatus(abnormal);
    return true;
}

UpsStatusData UPSDllUtils::getUpsStatusForUI() const
{
    return m_upsData.getStatus();
}

// Without a connection the caller gets a default record instead of cached limits.
UpsStatusRangeData UPSDllUtils::getUpsStatusRangeForUI() const
{
    if (!connected())
        return UpsStatusRangeData();
    return m_upsData.getStatusRange();
}

// A status beyond the table passes through unchanged: 3 becomes 7, but 12 stays 12.
int UPSDllUtils::convUpsStatusForUI(uint32_t status)
{
    if (status < sizeof(kUpsStatusTable) / sizeof(kUpsStatusTable[0]))
        return static_cast<int>(kUpsStatusTable[status]);
    return static_cast<int>(status);
}

// Works like convUpsStatusForUI with the battery table; status 4 becomes 3, and values from 9
// upwards are returned as they are.
int UPSDllUtils::convBatteryStatusForUI(uint32_t status)
{
    if (status < sizeof(kBatteryStatusTable) / sizeof(kBatteryStatusTable[0]))
        return static_cast<int>(kBatteryStatusTable[status]);
    return static_cast<int>(status);
}

// Answers from the cache without contacting the UPS. Code 1 is returned when there is no
// connection.
int UPSDllUtils::getCacheUpsStatusCnvUI() const
{
    if (!connected())
        return 1;
    return convUpsStatusForUI(m_upsData.getStatus().upsStatus);
}

// Reads the UPS first, so it may block on the library; a failed read gives the same code 1 as a
// missing connection.
int UPSDllUtils::execGetUpsStatusForUI()
{
    if (!getUPSStatus())
        return 1;
    return convUpsStatusForUI(m_upsData.getStatus().upsStatus);
}

// ---- event detection ----

std::vector<int> UPSDllUtils::observeUpsInfo()
{
    std::vector<int> events;
    if (!connected())
        return events;

    const UpsStatusData oldStatus = m_upsData.getStatus();
    const UpsAbnormalData oldAbnormal = m_upsData.getAbnormalStatus();
    const std::string oldBatteryUnit = m_upsData.getProp("BATTERY_UNIT");

    bool readOk = getTableProperty(m_UPSObserveKeyTable) && getUPSStatus() &&
                  getUPSStatusAbnormal() && getUPSStatusRange();
    if (readOk) {
        if (m_upsIdentify.empty())
            setUPSIdentifyInfo();
        // Another UPS answering on the port is a lost connection to ours.
        readOk = makeUPSIdentifyInfo() == m_upsIdentify;
    }
    if (!readOk) {
        events.push_back(2010);
        logDetail("[Event] Communication error(GetStatus Error)");
        closeUPS(m_upsHandle);
        m_connectStatus = UPS_CONNECT_NONE;
        return events;
    }

    const UpsStatusData newStatus = m_upsData.getStatus();
    const UpsAbnormalData newAbnormal = m_upsData.getAbnormalStatus();
    const std::string newBatteryUnit = m_upsData.getProp("BATTERY_UNIT");
    const uint32_t oldFlags = oldAbnormal.flags;
    const uint32_t newFlags = newAbnormal.flags;

    if (oldFlags != newFlags || oldStatus.upsStatus != newStatus.upsStatus ||
        newStatus.remainingTime < oldStatus.remainingTime) {
        char line[1000];
        const char *format = "[Observe] (%s)Stat:%d(ts:%ld) AbFlag:0x%08lX AbCode:0x%08lX(ts:%ld) "
                             "rem:%lld";
        std::snprintf(line, sizeof(line), format, "old", static_cast<int>(oldStatus.upsStatus),
                      static_cast<long>(oldStatus.time), static_cast<unsigned long>(oldFlags),
                      static_cast<unsigned long>(oldAbnormal.code),
                      static_cast<long>(oldAbnormal.time),
                      static_cast<long long>(oldStatus.remainingTime));
        logInfo(line);
        std::snprintf(line, sizeof(line), format, "new", static_cast<int>(newStatus.upsStatus),
                      static_cast<long>(newStatus.time), static_cast<unsigned long>(newFlags),
                      static_cast<unsigned long>(newAbnormal.code),
                      static_cast<long>(newAbnormal.time),
                      static_cast<long long>(newStatus.remainingTime));
        logInfo(line);
    }

    const int64_t execTime = m_shutdownExecTime;
    const uint64_t remain = newStatus.remainingTime;
    if (execTime != -1 && execTime != m_reportedShutdownExecTime &&
        remain != UpsData::INVALID_VALUE && static_cast<uint64_t>(execTime) >= remain * 60) {
        events.push_back(3026);
        m_reportedShutdownExecTime = execTime;
        logDetail("[Event] RuntimeRemaining is short(ShutdownTime:" + num(execTime) +
                  " / Remain:" + unum(remain) + " )");
    }

    // A battery unit may be added while nothing else changes; its check always runs
    // so the addition is reported once the value is read, never swallowed.
    const bool batteryUnitAdded = newBatteryUnit > oldBatteryUnit;
    const bool changed = oldAbnormal.code != newAbnormal.code || oldFlags != newFlags ||
                         oldStatus.upsStatus != newStatus.upsStatus;
    if (!changed) {
        if (batteryUnitAdded) {
            events.push_back(1058);
            logDetail("[Event] Battery Unit(" + newBatteryUnit + ") is Add");
        }
        return events;
    }

    const auto rises = [&](uint32_t bit) { return (newFlags & bit) && !(oldFlags & bit); };
    const auto falls = [&](uint32_t bit) { return (oldFlags & bit) && !(newFlags & bit); };
    const auto check = [&](bool holds, int id, const std::string &line) {
        if (holds) {
            events.push_back(id);
            logDetail(line);
        }
    };

    check(falls(0x2), 1001, "[Event] AC Recover");
    check(batteryUnitAdded, 1058, "[Event] Battery Unit(" + newBatteryUnit + ") is Add");
    check(falls(0x40), 1127, "[Event] Over Load Recover");
    check(rises(0x2), 2001, "[Event] AC fail");
    check(rises(0x40), 2006, "[Event] Over Load");
    check(rises(0x80) || rises(0x100), 2007,
          "[Event] Output Condition(Boost up/down) (Boost:" +
              std::string((newFlags & 0x80) ? "1" : "0") +
              " / Buck:" + std::string((newFlags & 0x100) ? "1" : "0") + ")");
    check(rises(0x20), 2008, "[Event] Battery Disconnect");
    check(rises(0x8), 2009, "[Event] Bypass");
    if (rises(0x1)) {
        check(true, 2010, "[Event] Communication error");
        closeUPS(m_upsHandle);
        m_connectStatus = UPS_CONNECT_NONE;
    }
    check(rises(0x4), 3001, "[Event] UPS Battery Low");
    check(!(oldFlags & kHardwareFault) && (newFlags & kHardwareFault), 3010,
          "[Event] UPS hardware is abnormal(code:" + unum(newAbnormal.code) + ")");
    check(rises(0x200), 3013, "[Event] Output over voltage");
    check(rises(0x400), 3014, "[Event] DC bus voltage abnormal");
    check(rises(0x800), 3015, "[Event] Over Load Time out");
    check(rises(0x1000), 3016, "[Event] Output short");
    check(rises(0x2000), 3017, "[Event] Battery Over charge");
    check(rises(0x4000), 3018, "[Event] Battery under charge");
    check(rises(0x8000), 3019, "[Event] Over Temperature");
    check(rises(0x10000), 3020, "[Event] FAN Fail");
    check(rises(0x20000), 3021, "[Event] TX Fail");
    check(rises(0x10), 3022, "[Event] Battery Weak");
    return events;
}

// Chooses the message by id: the first set gets the UPS name, the second the caller's text, and
// 1057 both joined. An id in none of them gives an empty message, so each new event needs an entry
// here.
std::string UPSDllUtils::getEventLogMsg(int id, const std::string &text) const
{
    static const std::set<int> identified = {
        1001, 1002, 1005, 1006, 1046, 1047, 1053, 1054, 1055, 1056, 1058, 1122, 1123,
        1127, 2001, 2006, 2007, 2008, 2009, 2010, 3001, 3002, 3010, 3011, 3012, 3013,
        3014, 3015, 3016, 3017, 3018, 3019, 3020, 3021, 3022, 3023, 3024, 3026};
    static const std::set<int> given = {1012, 1014, 1019, 1020, 1021, 1022, 1039, 1048,
                                        1049, 1060, 1110, 1111, 1112, 1113, 1114};
    std::string message;
    if (identified.count(id))
        message = getEventLogModelName();
    else if (given.count(id))
        message = text;
    else if (id == 1057)
        message = getEventLogModelName() + text;
    std::cout << "getEventLogMsg :" << id << " = " << message << std::endl;
    return message;
}

// Uses the names stored by setEventLogModelName instead of the cache, so it still works after the
// connection was closed.
std::string UPSDllUtils::getEventLogModelName() const
{
    return "UPS(" + m_modelName + "/" + m_connectPort + ")";
}

void UPSDllUtils::setEventLogModelName(const std::string &model, const std::string &port)
{
    m_modelName = model;
    m_connectPort = port;
}

// Lists the current conditions as decimal codes. It shows levels, not edges, so a condition
// appears for as long as it lasts. Flags 0x42 in the backup state give "14", "16" and "25".
std::vector<std::string> UPSDllUtils::getUpsEvent() const
{
    std::vector<std::string> codes;
    if (!connected())
        return codes;
    const uint32_t flags = m_upsData.getAbnormalStatus().flags;
    const uint32_t state = m_upsData.getStatus().upsStatus;
    struct FlagCode
    {
        int code;
        uint32_t bits;
    };
    // The flags are split over two tables so that code 15, which comes from the status, falls
    // between them and the list stays in ascending order.
    static const FlagCode byFlag[] = {{0, kHardwareFault}, {1, 0x200},   {2, 0x400},  {3, 0x800},
                                      {4, 0x1000},         {5, 0x2000},  {6, 0x4000}, {7, 0x8000},
                                      {8, 0x10000},        {9, 0x20000}, {10, 0x10},  {13, 0x8},
                                      {14, 0x40}};
    for (const FlagCode &entry : byFlag) {
        // An entry may cover several bits; one of them is enough, so the hardware fault mask adds
        // a single "0".
        if (flags & entry.bits)
            codes.push_back(std::to_string(entry.code));
    }
    if (state == UPS_STATUS_CONNECTION_ERROR)
        codes.push_back("15");
    static const FlagCode moreFlags[] = {{16, 0x2},   {17, 0x4},     {18, 0x20},    {19, 0x80},
                                         {20, 0x100}, {21, 0x40000}, {22, 0x80000}, {23, 0x100000}};
    for (const FlagCode &entry : moreFlags) {
        if (flags & entry.bits)
            codes.push_back(std::to_string(entry.code));
    }
    if (state == UPS_STATUS_NORMAL)
        codes.push_back("24");
    if (state == UPS_STATUS_BACKUP)
        codes.push_back("25");
    return codes;
}

// Tests the same bit that raises events 2001 and 1001, on flags given by the caller instead of the
// cached ones.
bool UPSDllUtils::isAbnormalInputFail(unsigned long flags) const
{
    return (flags & 0x2) != 0;
}

void UPSDllUtils::setFlagsAtReopen(uint32_t shown, uint32_t told, bool causesAgain)
{
    const uint32_t known =
        causesAgain ? (shown & ~kShutdownCauses) : (shown & (told | m_flagsBeforeClose));
    updateAbnormalFalg(known);
}

// Puts the flags into the cache without asking the UPS, and always returns 0.
int UPSDllUtils::updateAbnormalFalg(unsigned long flags)
{
    logInfo("[INFO] updateAbnormalFalg() flag:" + unum(flags));
    m_upsData.setAbnormalFlag(flags);
    return 0;
}

// The same bit that raises event 3022, read from the cache.
bool UPSDllUtils::isBattWeek() const
{
    return (m_upsData.getAbnormalStatus().flags & 0x10) != 0;
}

// Either value is enough; a code without flags also counts as abnormal.
bool UPSDllUtils::isAbnormal() const
{
    const UpsAbnormalData abnormal = m_upsData.getAbnormalStatus();
    return abnormal.code != 0 || abnormal.flags != 0;
}

// ---- operations ----

std::string UPSDllUtils::sendRawCommandForUI(const std::string &command)
{
    return sendUPSRawCmd(command);
}

std::string UPSDllUtils::sendUPSRawCmd(const std::string &command)
{
    if (!connected())
        return std::string();
    // A fixed reply buffer on purpose: asking again with a larger one would send the
    // command to the UPS a second time.
    std::vector<char> buffer(kTextBuffer + 1, '\0');
    // One byte less than the buffer, so a full reply still has a zero after it when it is turned
    // into a string.
    unsigned long size = kTextBuffer;
    int32_t code = 0;
    if (!guarded(
            "sendUPSRawCmd",
            [&] {
                return ut_SendRawCmd(m_upsHandle, command.c_str(), buffer.data(), &size, false);
            },
            code))
        return std::string();
    if (code != UT_SUCCESS) {
        logInfo("[ERR] sendUPSRawCmd() Failed : " + num(code));
        return std::string();
    }
    std::cout << "sendUPSRawCmd success" << std::endl;
    // The text ends at the first zero byte. An empty result can be an empty reply as well as a
    // failure.
    return std::string(buffer.data());
}

// The test starters turn the bool of sendUPSTest into the 0 or -1 that callers expect.
int UPSDllUtils::execBuzzerTest()
{
    return sendUPSTest(UPS_TEST_BUZZER) ? 0 : -1;
}

int UPSDllUtils::execSelfTest()
{
    return sendUPSTest(UPS_TEST_FUNCTION) ? 0 : -1;
}

// Success means that the library accepted the request; the outcome of the test is not read here.
bool UPSDllUtils::sendUPSTest(UPS_TEST_TYPE type)
{
    if (!connected())
        return false;
    int32_t code = 0;
    if (!guarded(
            "sendUPSTest", [&] { return ut_Test(m_upsHandle, type, ""); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] sendUPSTest() Failed : " + num(code));
        return false;
    }
    std::cout << "sendUPSTest success" << std::endl;
    return true;
}

int UPSDllUtils::execShutdown(UPS_SHUTDOWN_TYPE type, uint64_t delay, uint64_t restart,
                              uint64_t delayB, uint64_t delayC, bool *mayBeTaken)
{
    execOutletBShutdown(delayB);
    execOutletCShutdown(delayC);
    return sendUPSShutdown(type, std::max(delay, MIN_SHUTDOWN_DELAY), restart, mayBeTaken) ? 0 : -1;
}

int UPSDllUtils::outletShutdown(UPS_SHUTDOWN_TYPE type, const std::string &enabled, uint64_t delay)
{
    // Nothing to do counts as success: either no delay was requested for the outlet, or the UPS
    // does not let it be switched.
    if (delay == NO_OUTLET_DELAY || enabled != "1")
        return 0;
    return sendUPSShutdown(type, std::max(delay, MIN_SHUTDOWN_DELAY), 0) ? 0 : -1;
}

// The outlet may be ordered off when its on/off setting is writable, which is how
// getShutdownParamEnable judges support.
int UPSDllUtils::execOutletBShutdown(uint64_t delay)
{
    return outletShutdown(UPS_SHUTDOWN_OUTLET_B, getShutdownParamEnable().outletB, delay);
}

int UPSDllUtils::execOutletCShutdown(uint64_t delay)
{
    return outletShutdown(UPS_SHUTDOWN_OUTLET_C, getShutdownParamEnable().outletC, delay);
}

bool UPSDllUtils::sendUPSShutdown(UPS_SHUTDOWN_TYPE type, uint64_t delay, uint64_t restart,
                                  bool *mayBeTaken)
{
    if (mayBeTaken != nullptr)
        *mayBeTaken = false;
    if (!connected())
        return false;
    int32_t code = 0;
    const bool called = guarded(
        "sendUPSShutdown",
        [&] {
            return ut_Shutdown(m_upsHandle, type, toLibrarySeconds(delay),
                               toLibrarySeconds(restart));
        },
        code);
    if (!called || code != UT_SUCCESS) {
        // Refused before it was written, or written with no answer in time:
        // only the second may be counting down at the UPS.
        static const int32_t notWritten[] = {UT_ERR_PARAMETER, UT_ERR_NOT_CONNECTED,
                                             UT_ERR_BAD_HANDLE, UT_ERR_NOT_SUPPORTED,
                                             UT_ERR_NO_UPS};
        if (mayBeTaken != nullptr)
            *mayBeTaken = std::find(std::begin(notWritten), std::end(notWritten), code) ==
                          std::end(notWritten);
        if (called)
            logInfo("[ERR] sendUPSShutdown() Failed : " + num(code));
        return false;
    }
    if (mayBeTaken != nullptr)
        *mayBeTaken = true;
    std::cout << "sendUPSShutdown success" << std::endl;
    return true;
}

// Sent like any other shutdown order, so it overwrites m_lastOrderMayBeTaken as well. Delay and
// restart are passed as 0.
bool UPSDllUtils::cancelShutdown()
{
    return sendUPSShutdown(UPS_SHUTDOWN_CANCEL, 0, 0);
}

// Switches the outlet, then reads its on/off setting back so that the cached state follows. A
// result of -1 can therefore also mean that the outlet was switched but the read failed.
int UPSDllUtils::outletControl(CONTROL_OUTLET_TYPE type, const std::string &key)
{
    if (!sendUPSControlOutlet(type))
        return -1;
    return getUPSProperty(key) ? 0 : -1;
}

int UPSDllUtils::startOutputBControl()
{
    return outletControl(CONTROL_OUTLET_B_START, "OUTLET_B_ONOFF");
}

int UPSDllUtils::stopOutputBControl()
{
    return outletControl(CONTROL_OUTLET_B_STOP, "OUTLET_B_ONOFF");
}

int UPSDllUtils::startOutputCControl()
{
    return outletControl(CONTROL_OUTLET_C_START, "OUTLET_C_ONOFF");
}

int UPSDllUtils::stopOutputCControl()
{
    return outletControl(CONTROL_OUTLET_C_STOP, "OUTLET_C_ONOFF");
}

// Reports whether the library accepted the command and leaves the cache alone; outletControl does
// the reading back.
bool UPSDllUtils::sendUPSControlOutlet(CONTROL_OUTLET_TYPE type)
{
    if (!connected())
        return false;
    int32_t code = 0;
    if (!guarded(
            "sendUPSControlOutlet", [&] { return ut_ControlOutlet(m_upsHandle, type); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] sendUPSControlOutlet() Failed : " + num(code));
        return false;
    }
    std::cout << "sendUPSControlOutlet success" << std::endl;
    return true;
}

// ---- settings: adoption and loaders ----

void UPSDllUtils::initUpsInfo(void *handle)
{
    // The handle must already be open. A handle held before is replaced, not closed, so the caller
    // closes it first.
    m_upsHandle = handle;
    updateUpsInfo();
}

// Rebuilds the cache from nothing for the current handle. The steps depend on each other, and
// their failures are not returned; what could not be read stays out of the cache.
void UPSDllUtils::updateUpsInfo()
{
    m_upsData.clear();
    // Must come before the properties, because getTableProperty skips keys that are not marked
    // readable by their attribute.
    getAllAttribute();
    getTableProperty(m_UPSAllkeyTable);
    // Each status read is made only when the one before it succeeded.
    if (getUPSStatus() && getUPSStatusRange())
        getUPSStatusExtra();
    // Needs SERIAL and MODEL, so it follows the property reads.
    setUPSIdentifyInfo();
    // A planned shutdown belongs to the earlier state and is forgotten, along with the note that
    // it was reported.
    m_shutdownExecTime = -1;
    m_reportedShutdownExecTime = -1;
}

bool UPSDllUtils::getUPSAttribute(const std::string &key)
{
    if (!connected())
        return false;
    UPS_ATTRIBUTE attribute;
    std::memset(&attribute, 0, sizeof(attribute));
    int32_t code = 0;
    if (!guarded(
            "getUPSAttribute",
            [&] { return ut_GetAttribute(m_upsHandle, key.c_str(), &attribute); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSAttribute() Failed : " + num(code));
        return false;
    }
    // Forces an end to the text, since the value is used as a C string in the log line below.
    attribute.value[sizeof(attribute.value) - 1] = '\0';
    logInfo("[INFO] getUPSAttribute() flag:" + unum(attribute.flag) + " size:" +
            unum(attribute.size) + " type:" + unum(attribute.type) + " value:" + attribute.value);
    m_upsData.setAttb(key, attribute);
    return true;
}

// Stops at the first key that fails, leaving later keys without an attribute and so without a
// property in the following step.
bool UPSDllUtils::getAllAttribute()
{
    for (int i = 0; m_UPSAllkeyTable[i][0] != '\0'; ++i) {
        if (!getUPSAttribute(m_UPSAllkeyTable[i])) {
            std::cout << "getAllAttribute : Error!" << std::endl;
            return false;
        }
    }
    return true;
}

bool UPSDllUtils::getUPSProperty(const std::string &key)
{
    if (!connected())
        return false;
    std::string value;
    int32_t code = 0;
    if (!guarded(
            "getUPSProperty",
            [&] {
                return readLibraryText(
                    [this, &key](char *buffer, unsigned long *size) {
                        return ut_GetProperty(m_upsHandle, key.c_str(), buffer, size);
                    },
                    kTextBuffer, value);
            },
            code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] getUPSProperty() Failed : " + num(code));
        return false;
    }
    // The value is stored at every read; the result of setProp only decides whether it is logged.
    if (m_upsData.setProp(key, value))
        logInfo("[INFO] getUPSProperty() Key:" + key + " Value:" + value);
    return true;
}

// Reads each readable key of a table up to the empty string. Unreadable keys are skipped without
// counting as errors, but the first failed read ends the walk, and observeUpsInfo takes that as a
// lost connection.
bool UPSDllUtils::getTableProperty(const char *const table[])
{
    for (int i = 0; table[i][0] != '\0'; ++i) {
        if (!m_upsData.isReadablePropatty(table[i]))
            continue;
        if (!getUPSProperty(table[i])) {
            std::cout << "getTableProperty : Error!" << std::endl;
            return false;
        }
    }
    return true;
}

// Writes a setting and mirrors it in the cache. Connection and writability are checked only when
// there is something to write, so an unchanged value succeeds even without them. With force the
// comparison is skipped and the value goes to the UPS regardless.
bool UPSDllUtils::setUPSProperty(const std::string &key, const std::string &value, bool force)
{
    if (!force && m_upsData.getProp(key) == value)
        return true;
    if (!connected())
        return false;
    if (!m_upsData.isWritablePropatty(key))
        return false;
    int32_t code = 0;
    if (!guarded(
            "setUPSProperty",
            [&] { return ut_SetProperty(m_upsHandle, key.c_str(), value.c_str()); }, code))
        return false;
    if (code != UT_SUCCESS) {
        logInfo("[ERR] setUPSProperty() Failed : " + num(code));
        return false;
    }
    logInfo("[INFO] setUPSProperty() Key:" + key + " Value:" + value);
    // Keeps the getters in step with the UPS without another read; a failed write leaves the old
    // value.
    m_upsData.setProp(key, value);
    return true;
}

// ---- settings: getters ----

std::string UPSDllUtils::writable(const std::string &key) const
{
    // Answers "1" or "0" as text, the form in which the enable records carry it and the setters
    // compare it.
    return m_upsData.isWritablePropatty(key) ? "1" : "0";
}

// Drops the zero padding of the UPS's numbers, so "060" is shown as "60".
std::string UPSDllUtils::plainDecimal(const std::string &key) const
{
    return std::to_string(leadingInt(m_upsData.getProp(key)));
}

// Swaps 0 and 2 and leaves other codes alone. The swap is its own inverse, so the same function
// serves for reading from the UPS and for writing to it.
std::string UPSDllUtils::convBuzzerOnOff(const std::string &code)
{
    const int value = leadingInt(code);
    if (value == 2)
        return "0";
    if (value == 0)
        return "2";
    return code;
}

std::string UPSDllUtils::getBatteryTest() const
{
    return m_upsData.getProp("BATTERY_LIFE_TEST");
}

std::string UPSDllUtils::getColdStart() const
{
    return m_upsData.getProp("COLD_START");
}

std::string UPSDllUtils::getOutputBState() const
{
    return m_upsData.getProp("OUTLET_B_ONOFF");
}

std::string UPSDllUtils::getOutputCState() const
{
    return m_upsData.getProp("OUTLET_C_ONOFF");
}

// The cached value is in the UPS's coding and is translated for display here.
std::string UPSDllUtils::getBuzzerOnOff() const
{
    return convBuzzerOnOff(m_upsData.getProp("BUZZER"));
}

upsSensitivityInfo UPSDllUtils::getSensitivity() const
{
    // The record is filled by position, so the values must keep the order of its members; this
    // holds for the other records built this way below.
    return upsSensitivityInfo{m_upsData.getProp("OUTPUT_VOLTAGE"),
                              m_upsData.getProp("INPUT_SENSITIVITY")};
}

upsBatteryChangeInfo UPSDllUtils::getBatteryChangeInfo() const
{
    return upsBatteryChangeInfo{m_upsData.getProp("UPS_INSTALLATION"),
                                m_upsData.getProp("BATTERY_REPLACE")};
}

upsRebootInfo UPSDllUtils::getRebootInfo() const
{
    // The delay and battery level are stored padded and are returned as plain numbers; the reboot
    // switch is passed on as it is.
    return upsRebootInfo{m_upsData.getProp("AUTO_REBOOT"), plainDecimal("DELAY_START"),
                         plainDecimal("REBOOT_BATTERY_LEVEL")};
}

// Returns the delays in the UPS's notation, such as "03" or ".5", not in seconds as
// getOutputDelayList does.
upsOutputDelayInfo UPSDllUtils::getOutputDelayInfo() const
{
    return upsOutputDelayInfo{m_upsData.getProp("ON_A_DELAY"), m_upsData.getProp("ON_B_DELAY"),
                              m_upsData.getProp("ON_C_DELAY")};
}

// Turns the range in each attribute into the selectable delays in seconds. An outlet whose
// attribute is not of the minute type gets an empty list.
upsOutputDelayInfoList UPSDllUtils::getOutputDelayList() const
{
    const UPSDataConverter *converter = UPSDataConverter::instance();
    return upsOutputDelayInfoList{
        converter->convUPSTypeMinToSecList(m_upsData.getAttb("ON_A_DELAY")),
        converter->convUPSTypeMinToSecList(m_upsData.getAttb("ON_B_DELAY")),
        converter->convUPSTypeMinToSecList(m_upsData.getAttb("ON_C_DELAY"))};
}

std::vector<std::string> UPSDllUtils::getOutputVoltageList() const
{
    return m_upsData.getAttbSetList("OUTPUT_VOLTAGE");
}

std::vector<std::string> UPSDllUtils::getInputSensitivityList() const
{
    return m_upsData.getAttbSetList("INPUT_SENSITIVITY");
}

std::vector<std::string> UPSDllUtils::getBuzzerSettingList() const
{
    std::vector<std::string> codes;
    for (const std::string &code : m_upsData.getAttbSetList("BUZZER"))
        codes.push_back(convBuzzerOnOff(code));
    // The translation reverses 0 and 2, so the list has to be put in order again: 0, 1, 2 becomes
    // 2, 1, 0 before this line.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A setting is offered for change when the UPS marks it writable; the other enable getters follow
// the same rule.
std::string UPSDllUtils::getBatteryTestEnable() const
{
    return writable("BATTERY_LIFE_TEST");
}

std::string UPSDllUtils::getColdStartEnable() const
{
    return writable("COLD_START");
}

upsRebootInfoEnable UPSDllUtils::getRebootInfoEnable() const
{
    return upsRebootInfoEnable{writable("AUTO_REBOOT"), writable("DELAY_START"),
                               writable("REBOOT_BATTERY_LEVEL")};
}

upsOutputDelayInfoEnable UPSDllUtils::getOutputDelayInfoEnable() const
{
    return upsOutputDelayInfoEnable{writable("ON_A_DELAY"), writable("ON_B_DELAY"),
                                    writable("ON_C_DELAY")};
}

// Besides informing the caller, these three values gate the outlet shutdowns, the off delays of
// outlets B and C, and the maximum backup time.
upsShutdownParamEnable UPSDllUtils::getShutdownParamEnable() const
{
    return upsShutdownParamEnable{writable("OUTLET_B_ONOFF"), writable("OUTLET_C_ONOFF"),
                                  writable("MAX_BACKUP_TIME")};
}

bool UPSDllUtils::checkSupportInstallation() const
{
    return m_upsData.isWritablePropatty("UPS_INSTALLATION");
}

// ---- settings: setters ----

namespace {
// The buffer has room for any int in the formats used here, since their widths are at most four
// digits.
std::string printed(const char *format, int value)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}
} // namespace

int UPSDllUtils::setBatteryTest(int value)
{
    return setUPSProperty("BATTERY_LIFE_TEST", printed("%d", value)) ? 0 : -1;
}

int UPSDllUtils::setColdStart(int value)
{
    return setUPSProperty("COLD_START", printed("%d", value)) ? 0 : -1;
}

int UPSDllUtils::setAutoReboot(int value)
{
    return setUPSProperty("AUTO_REBOOT", printed("%d", value)) ? 0 : -1;
}

// Three digits with leading zeros, so 60 is sent as "060". The padding also matters for
// setUPSProperty, which compares text: "60" would look different from a cached "060" and be
// written again.
int UPSDllUtils::setDelayStart(int value)
{
    return setUPSProperty("DELAY_START", printed("%03d", value)) ? 0 : -1;
}

int UPSDllUtils::setRebootBatteryLevelInfo(int value)
{
    return setUPSProperty("REBOOT_BATTERY_LEVEL", printed("%03d", value)) ? 0 : -1;
}

// Written one after another, stopping at the first failure. Settings already written stay changed,
// so -1 does not mean that nothing happened.
int UPSDllUtils::setRebootInfo(int autoReboot, int delayStart, int batteryLevel)
{
    if (setAutoReboot(autoReboot) != 0)
        return -1;
    if (setDelayStart(delayStart) != 0)
        return -1;
    return setRebootBatteryLevelInfo(batteryLevel);
}

// Takes the display code, so 0 is sent to the UPS as "2".
int UPSDllUtils::setBuzzerOnOff(int code)
{
    return setUPSProperty("BUZZER", convBuzzerOnOff(printed("%d", code))) ? 0 : -1;
}

int UPSDllUtils::setSensitivity(int outputVoltage, int inputSensitivity)
{
    // The output voltage is optional: if it is not writable it is skipped, while the input
    // sensitivity has to succeed. Both are forced, so they are sent even when the cache already
    // holds the same value.
    if (m_upsData.isWritablePropatty("OUTPUT_VOLTAGE") &&
        !setUPSProperty("OUTPUT_VOLTAGE", printed("%03d", outputVoltage), true))
        return -1;
    if (!setUPSProperty("INPUT_SENSITIVITY", printed("%d", inputSensitivity), true))
        return -1;
    // The range record carries the voltage limits and the sensitivity mode, so it is read again
    // after the change. A failure here does not alter the result, since the settings were written.
    getUPSStatusRange();
    return 0;
}

int UPSDllUtils::setMaxBackupTime(int value)
{
    // An unsupported setting is skipped and reported as success.
    if (getShutdownParamEnable().maxBackupTime != "1")
        return 0;
    // Four digits with leading zeros, so 300 is sent as "0300".
    return setUPSProperty("MAX_BACKUP_TIME", printed("%04d", value)) ? 0 : -1;
}

// Uses the attribute of the key to pick the notation: with size 2, 180 seconds become "03". An
// empty text means that the delay is negative, does not fit or is not of the minute type, and
// nothing is sent.
int UPSDllUtils::setDelay(const std::string &key, int seconds)
{
    const std::string value =
        UPSDataConverter::instance()->convSecToUPSTypeMin(m_upsData.getAttb(key), seconds);
    if (value.empty())
        return -1;
    return setUPSProperty(key, value) ? 0 : -1;
}

int UPSDllUtils::setOnOutletADelayInfo(int seconds)
{
    return setDelay("ON_A_DELAY", seconds);
}

int UPSDllUtils::setOnOutletBDelayInfo(int seconds)
{
    return setDelay("ON_B_DELAY", seconds);
}

int UPSDllUtils::setOnOutletCDelayInfo(int seconds)
{
    return setDelay("ON_C_DELAY", seconds);
}

int UPSDllUtils::setOffOutletADelayInfo(int seconds)
{
    return setDelay("OFF_A_DELAY", seconds);
}

int UPSDllUtils::setOffOutletBDelayInfo(int seconds)
{
    return setDelay("OFF_B_DELAY", seconds);
}

int UPSDllUtils::setOffOutletCDelayInfo(int seconds)
{
    return setDelay("OFF_C_DELAY", seconds);
}

// Tries each outlet even when an earlier one failed, and returns -1 if any did. Outlets whose
// delay is not writable are skipped without an error.
int UPSDllUtils::setOutputDelayInfo(int secondsA, int secondsB, int secondsC)
{
    int result = 0;
    if (m_upsData.isWritablePropatty("ON_A_DELAY") && setOnOutletADelayInfo(secondsA) != 0)
        result = -1;
    if (m_upsData.isWritablePropatty("ON_B_DELAY") && setOnOutletBDelayInfo(secondsB) != 0)
        result = -1;
    if (m_upsData.isWritablePropatty("ON_C_DELAY") && setOnOutletCDelayInfo(secondsC) != 0)
        result = -1;
    return result;
}

// Whether the delay is set depends on the outlet's on/off setting being writable, the same test
// that lets execOutletBShutdown send its order.
int UPSDllUtils::setOutletBShutdownOutputOFFDelay(int seconds)
{
    if (getShutdownParamEnable().outletB != "1")
        return 0;
    return setOffOutletBDelayInfo(seconds);
}

int UPSDllUtils::setOutletCShutdownOutputOFFDelay(int seconds)
{
    if (getShutdownParamEnable().outletC != "1")
        return 0;
    return setOffOutletCDelayInfo(seconds);
}

// Outlets B and C are set first and their results are dropped; the caller learns only about outlet
// A.
int UPSDllUtils::setShutdownOutputOFFDelayInfo(int secondsA, int secondsB, int secondsC)
{
    setOutletBShutdownOutputOFFDelay(secondsB);
    setOutletCShutdownOutputOFFDelay(secondsC);
    return setOffOutletADelayInfo(secondsA);
}

// Writes the replacement date first and gives up if that fails, leaving the installation date
// untouched. An unsupported installation date is kept in the cache only and still counts as
// success.
int UPSDllUtils::setBatteryChangeInfo(const std::string &replaceDate,
                                      const std::string &installationDate)
{
    if (!connected())
        return -1;
    if (!setUPSProperty("BATTERY_REPLACE", replaceDate))
        return -1;
    if (checkSupportInstallation())
        return setUPSProperty("UPS_INSTALLATION", installationDate) ? 0 : -1;
    setInstallationData(installationDate);
    std::cout << "setBatteryChangeInfo :: Installation is Not Support" << std::endl;
    return 0;
}

// Changes the cache and not the UPS. The date is lost when the cache is cleared, and a later read
// of the key replaces it if the UPS reports one.
int UPSDllUtils::setInstallationData(const std::string &date)
{
    if (!connected())
        return -1;
    m_upsData.setProp("UPS_INSTALLATION", date);
    return 0;
}

// Sets the time, in seconds, that observeUpsInfo compares with the remaining backup time; -1 means
// none. Clearing it also forgets the last report, so setting the same time again can raise event
// 3026 once more.
void UPSDllUtils::setShutdownExecTime(int64_t seconds)
{
    m_shutdownExecTime = seconds;
    if (seconds == -1)
        m_reportedShutdownExecTime = -1;
}

// ---- reports ----

std::string UPSDllUtils::convToString(int value)
{
    return std::to_string(value);
}

// Expects an open connection, which its caller checks. The states are translated to display codes,
// while identity and model come from the cache.
upsInfoRemoteAgent UPSDllUtils::connectedRecord()
{
    if (m_upsIdentify.empty())
        setUPSIdentifyInfo();
    const UpsStatusData status = m_upsData.getStatus();
    upsInfoRemoteAgent record;
    record.valid = 1;
    record.identify = m_upsIdentify;
    record.model = m_upsData.getProp("MODEL");
    record.upsState = convToString(convUpsStatusForUI(status.upsStatus));
    record.batteryState = convToString(convBatteryStatusForUI(status.batteryStatus));
    record.port = m_connectPort;
    record.commError = "0";
    return record;
}

// Holds one record when a UPS is connected and none otherwise.
std::vector<upsInfoRemoteAgent> UPSDllUtils::getRemoteAgentUPSInfo()
{
    std::vector<upsInfoRemoteAgent> records;
    if (connected())
        records.push_back(connectedRecord());
    return records;
}

// Starts with the connected UPS, then adds a bare record for each other port. Connected on COM1
// with ports COM1 and COM2, the result is the full record and one that carries only COM2.
std::vector<upsInfoRemoteAgent>
UPSDllUtils::getAgentPortUPSInfoList(const std::vector<std::string> &ports)
{
    std::vector<upsInfoRemoteAgent> records = getRemoteAgentUPSInfo();
    for (const std::string &port : ports) {
        // This port is already covered by the first record, so it must not appear twice.
        if (connected() && port == m_connectPort)
            continue;
        upsInfoRemoteAgent record;
        record.valid = 1;
        record.port = port;
        records.push_back(record);
    }
    return records;
}

// A connection whose port name was never set gives an empty list as well.
std::vector<std::string> UPSDllUtils::getConnectPortList() const
{
    if (connected() && !m_connectPort.empty())
        return {m_connectPort};
    return {};
}

// Gives an empty record when there is no connection or the id belongs to another UPS; an empty id
// accepts the connected one.
upsConnectInfo UPSDllUtils::getUpsConnectInfo(const std::string &id)
{
    if (!connected() || !checkUpsID(id))
        return upsConnectInfo();
    upsConnectInfo info;
    info.identify = getUPSIdentifyInfo();
    info.model = m_upsData.getProp("MODEL");
    info.serial = m_upsData.getProp("SERIAL");
    info.port = m_connectPort;
    // A UPS may be connected here and still report a connection error as its status, which is
    // shown as "0".
    info.commState = m_upsData.getStatus().upsStatus == UPS_STATUS_CONNECTION_ERROR ? "0" : "1";
    return info;
}

std::vector<std::string> UPSDllUtils::getSystemUpsInfo() const
{
    if (!connected())
        return {};
    // The values have no names, so callers depend on their positions; a new one in the middle
    // would shift the rest.
    return {m_upsData.getProp("MODEL"),           m_upsData.getProp("SERIAL"),
            m_upsData.getProp("BATTERY_REPLACE"), plainDecimal("BATTERY_UNIT"),
            m_upsData.getProp("ABNORMAL_LOG"),    m_upsData.getProp("OUTPUT_LOG"),
            m_upsData.getProp("INPUT_LOG"),       m_upsData.getProp("RTC"),
            m_upsData.getProp("OPERATING_TIME"),  m_upsData.getProp("BACKUP_COUNTER"),
            m_upsData.getProp("ABNORMAL_LOG")};
}

// Returns the battery level and the remaining time in seconds; 12 minutes become 720. Both are the
// invalid marker without a connection.
std::pair<uint64_t, uint64_t> UPSDllUtils::getUpsBatteryRemainInfo() const
{
    if (!connected())
        return {UpsData::INVALID_VALUE, UpsData::INVALID_VALUE};
    const UpsStatusData status = m_upsData.getStatus();
    // The marker is passed on as it is, because multiplying it by 60 would turn it into an
    // ordinary-looking number.
    const uint64_t seconds = status.remainingTime == UpsData::INVALID_VALUE
                                 ? UpsData::INVALID_VALUE
                                 : status.remainingTime * 60;
    return {status.batteryLevel, seconds};
}

// Collects the settings for comparison, each in the form its own getter uses: the buzzer as a
// display code, start delay and battery level without padding, and the outlet delays in the UPS's
// notation. Values compared with it must use the same forms.
upsComparisionData UPSDllUtils::getUPSComparisionData() const
{
    upsComparisionData data;
    data.buzzer = getBuzzerOnOff();
    data.batteryLifeTest = m_upsData.getProp("BATTERY_LIFE_TEST");
    data.outputVoltage = m_upsData.getProp("OUTPUT_VOLTAGE");
    data.inputSensitivity = m_upsData.getProp("INPUT_SENSITIVITY");
    data.batteryReplace = m_upsData.getProp("BATTERY_REPLACE");
    data.autoReboot = m_upsData.getProp("AUTO_REBOOT");
    data.delayStart = plainDecimal("DELAY_START");
    data.rebootBatteryLevel = plainDecimal("REBOOT_BATTERY_LEVEL");
    data.onADelay = m_upsData.getProp("ON_A_DELAY");
    data.onBDelay = m_upsData.getProp("ON_B_DELAY");
    data.onCDelay = m_upsData.getProp("ON_C_DELAY");
    data.coldStart = m_upsData.getProp("COLD_START");
    data.outletBControl = m_upsData.getProp("OUTLET_B_ONOFF");
    data.outletCControl = m_upsData.getProp("OUTLET_C_ONOFF");
    return data;
}

// Asks whether the connected UPS offers a readable serial number, not whether the cached text is
// filled.
bool UPSDllUtils::isValidSerialNumber() const
{
    return connected() && m_upsData.isReadablePropatty("SERIAL");
}
