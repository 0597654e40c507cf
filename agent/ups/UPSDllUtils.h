#pragma once

#include "KavexUPSLib.h"
#include "UpsConnectStatus.h"
#include "UpsData.h"
#include "UpsReportRecords.h"
#include "UpsSettingRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The UPS device layer: the one place of the agent that calls the UPS access
// library. Holds the handle of the connected UPS, its identity, the data cache and
// the connection state. Used by the UPS controller on the agent's main thread only;
// the slow calls of a new connection run on UPSConnectThread and UPSDataThread.
class UPSDllUtils
{
public:
    // The library's "no connection" handle: all bits set.
    static void *const INVALID_HANDLE;
    // Function-set keys, each table ended by an empty text.
    static const char *const m_UPSAllkeyTable[];
    static const char *const m_UPSObserveKeyTable[];
    static constexpr uint64_t NO_OUTLET_DELAY = UINT64_MAX; // no order for this outlet
    static constexpr uint64_t MIN_SHUTDOWN_DELAY = 12;

    UPSDllUtils();
    ~UPSDllUtils();
    UPSDllUtils(const UPSDllUtils &) = delete;
    UPSDllUtils &operator=(const UPSDllUtils &) = delete;

    // Connection, identity, device lists.
    bool closeUPS(void *handle);
    bool closeUPS();
    ups_connect_status getConnectStatus() const { return m_connectStatus; }
    void setConnectStatus(ups_connect_status status) { m_connectStatus = status; }
    void setUPSIdentifyInfo();
    std::string makeUPSIdentifyInfo() const;
    std::string getUPSIdentifyInfo();
    // Case-sensitive; "" is accepted with or without a connection.
    bool checkUpsID(const std::string &id);
    int getUpsConnectNum();
    std::vector<std::string> getDeviceList(UPS_DEVICE_TYPE type);
    bool checkDeviceList();
    std::vector<std::string> getCOMDeviceList();
    // Search kind 0 USB only, 1 configured serial ports then USB, 2 USB then every
    // serial port; any other kind tries nothing.
    std::vector<std::string> getOpenPortList(int kind, const std::vector<std::string> &configured);

    // Status reads into the cache and display codes.
    bool getUPSStatus();
    bool getUPSStatusRange();
    bool getUPSStatusExtra();
    bool getUPSStatusAbnormal();
    UpsStatusData getUpsStatusForUI() const;
    UpsStatusRangeData getUpsStatusRangeForUI() const;
    int getCacheUpsStatusCnvUI() const;
    int execGetUpsStatusForUI();
    // Library UPS_STATUS / BATTERY_STATUS to display code; unknown values pass through.
    static int convUpsStatusForUI(uint32_t status);
    static int convBatteryStatusForUI(uint32_t status);

    // Event detection.
    std::vector<int> observeUpsInfo();
    // The flags the first observation after an open compares with: of
    // those the UPS showed at the open, the bits already told and the
    // shutdown causes known before the last close, so that only a cause
    // that rose while the line was away is reported. causesAgain: every
    // cause shown is reported as new instead, as when it first appeared
    // (a shutdown that ended without shutting down starts again from them).
    void setFlagsAtReopen(uint32_t shown, uint32_t told, bool causesAgain);
    std::string getEventLogMsg(int id, const std::string &text) const;
    std::string getEventLogModelName() const;
    void setEventLogModelName(const std::string &model, const std::string &port);
    std::vector<std::string> getUpsEvent() const;
    bool isAbnormalInputFail(unsigned long flags) const;
    int updateAbnormalFalg(unsigned long flags);
    bool isBattWeek() const;
    bool isAbnormal() const;

    // Operations.
    std::string sendRawCommandForUI(const std::string &command);
    std::string sendUPSRawCmd(const std::string &command);
    int execBuzzerTest();
    int execSelfTest();
    bool sendUPSTest(UPS_TEST_TYPE type);
    // mayBeTaken, when given: whether outlet A's order went out to the UPS,
    // so that the UPS may have taken it although no answer said so.
    int execShutdown(UPS_SHUTDOWN_TYPE type, uint64_t delay, uint64_t restart, uint64_t delayB,
                     uint64_t delayC, bool *mayBeTaken = nullptr);
    int execOutletBShutdown(uint64_t delay);
    int execOutletCShutdown(uint64_t delay);
    bool sendUPSShutdown(UPS_SHUTDOWN_TYPE type, uint64_t delay, uint64_t restart,
                         bool *mayBeTaken = nullptr);
    // Takes back every stop order the UPS counts down to.
    bool cancelShutdown();
    int startOutputBControl();
    int stopOutputBControl();
    int startOutputCControl();
    int stopOutputCControl();
    bool sendUPSControlOutlet(CONTROL_OUTLET_TYPE type);

    // Settings: adoption, loaders, getters and setters.
    void initUpsInfo(void *handle);
    void updateUpsInfo();
    bool getUPSAttribute(const std::string &key);
    bool getAllAttribute();
    bool getUPSProperty(const std::string &key);
    bool getTableProperty(const char *const table[]);
    bool setUPSProperty(const std::string &key, const std::string &value, bool force = false);

    std::string getBatteryTest() const;
    std::string getColdStart() const;
    std::string getOutputBState() const;
    std::string getOutputCState() const;
    std::string getBuzzerOnOff() const;
    upsSensitivityInfo getSensitivity() const;
    upsBatteryChangeInfo getBatteryChangeInfo() const;
    upsRebootInfo getRebootInfo() const;
    upsOutputDelayInfo getOutputDelayInfo() const;
    upsOutputDelayInfoList getOutputDelayList() const;
    std::vector<std::string> getOutputVoltageList() const;
    std::vector<std::string> getInputSensitivityList() const;
    std::vector<std::string> getBuzzerSettingList() const;
    std::string getBatteryTestEnable() const;
    std::string getColdStartEnable() const;
    upsRebootInfoEnable getRebootInfoEnable() const;
    upsOutputDelayInfoEnable getOutputDelayInfoEnable() const;
    upsShutdownParamEnable getShutdownParamEnable() const;
    bool checkSupportInstallation() const;
    // Exchanges the buzzer codes 0 and 2 between the UPS's and the agent's coding.
    static std::string convBuzzerOnOff(const std::string &code);

    int setBatteryTest(int value);
    int setColdStart(int value);
    int setAutoReboot(int value);
    int setDelayStart(int value);
    int setRebootBatteryLevelInfo(int value);
    int setRebootInfo(int autoReboot, int delayStart, int batteryLevel);
    int setBuzzerOnOff(int code);
    int setSensitivity(int outputVoltage, int inputSensitivity);
    int setMaxBackupTime(int value);
    int setOnOutletADelayInfo(int seconds);
    int setOnOutletBDelayInfo(int seconds);
    int setOnOutletCDelayInfo(int seconds);
    int setOffOutletADelayInfo(int seconds);
    int setOffOutletBDelayInfo(int seconds);
    int setOffOutletCDelayInfo(int seconds);
    int setOutputDelayInfo(int secondsA, int secondsB, int secondsC);
    int setOutletBShutdownOutputOFFDelay(int seconds);
    int setOutletCShutdownOutputOFFDelay(int seconds);
    int setShutdownOutputOFFDelayInfo(int secondsA, int secondsB, int secondsC);
    int setBatteryChangeInfo(const std::string &replaceDate, const std::string &installationDate);
    int setInstallationData(const std::string &date);
    void setShutdownExecTime(int64_t seconds);

    // Reports.
    std::vector<upsInfoRemoteAgent> getRemoteAgentUPSInfo();
    std::vector<upsInfoRemoteAgent> getAgentPortUPSInfoList(const std::vector<std::string> &ports);
    std::vector<std::string> getConnectPortList() const;
    std::string getConnectPort() const { return m_connectPort; }
    // Whether a UPS handle is held, identified or not.
    bool isUpsOpen() const { return connected(); }
    upsConnectInfo getUpsConnectInfo(const std::string &id);
    std::vector<std::string> getSystemUpsInfo() const;
    // Battery level and remaining run time in seconds; 4294967295 for "not available".
    std::pair<uint64_t, uint64_t> getUpsBatteryRemainInfo() const;
    upsComparisionData getUPSComparisionData() const;
    bool isValidSerialNumber() const;
    // The longest serial number the model's table gives; 0 when it gives none.
    uint32_t serialNumberLength() const { return m_upsData.getAttb("SERIAL").size; }
    static std::string convToString(int value);

private:
    bool connected() const { return m_upsHandle != INVALID_HANDLE; }
    upsInfoRemoteAgent connectedRecord();
    std::string plainDecimal(const std::string &key) const;
    std::string writable(const std::string &key) const;
    int setDelay(const std::string &key, int seconds);
    int outletShutdown(UPS_SHUTDOWN_TYPE type, const std::string &enabled, uint64_t delay);
    int outletControl(CONTROL_OUTLET_TYPE type, const std::string &key);

    void *m_upsHandle = INVALID_HANDLE;
    // The flags last read before the connection closed; 0 before any.
    uint32_t m_flagsBeforeClose = 0;
    std::string m_connectPort;
    std::string m_modelName;
    std::string m_upsIdentify;
    UpsData m_upsData;
    int64_t m_shutdownExecTime = -1;
    int64_t m_reportedShutdownExecTime = -1;
    std::string m_dllVersion;
    ups_connect_status m_connectStatus = UPS_CONNECT_NONE;
};
