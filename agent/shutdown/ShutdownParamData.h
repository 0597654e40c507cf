#pragma once

#include "ShutdownDefine.h"

#include <map>
#include <string>

// The shutdown parameters: an OS part and a UPS part, each a map of key to
// decimal text, with typed access that falls back to fixed defaults, the
// timings derived from them, and the fields the state machine fills while a
// shutdown runs. A plain value, copied wherever it goes.
class ShutdownParamData
{
public:
    using ParamMap = std::map<std::string, std::string>;

    ShutdownParamData() = default;
    ShutdownParamData(const ParamMap &osParams, const ParamMap &upsParams);

    const ParamMap &osParams() const { return m_osParams; }
    const ParamMap &upsParams() const { return m_upsParams; }

    // Integer read of one key. A value that does not convert, a missing key
    // and an empty map all end in the default, which is then stored under
    // the key, so the record fills itself with defaults as it is read.
    int getOSData(const std::string &key, int defaultValue);
    int getUPSData(const std::string &key, int defaultValue);
    void setOSData(const std::string &key, int value);
    void setUPSData(const std::string &key, int value);

    int getUPSOutputConcent();
    void setUPSOutputConcent(int value);
    int getWaitTime();
    void setWaitTime(int value);
    int getShutdownDelayTime();
    void setShutdownDelayTime(int value);
    int getWaitExternalCmdTime();
    void setWaitExternalCmdTime(int value);
    int getShutdownExeTime();
    void setShutdownExeTime(int value);
    int getOSShutdownMode();
    void setOSShutdownMode(int value);
    int getVirtualSvrShutdownMode();
    void setVirtualSvrShutdownMode(int value);
    int getUPSAutoStopType();
    void setUPSAutoStopType(int value);
    int getVirtualSvrGuestShutdownMode();
    void setVirtualSvrGuestShutdownMode(int value);
    int getExternalDeviceWaitTimeA();
    void setExternalDeviceWaitTimeA(int value);
    int getExternalDeviceWaitTimeB();
    void setExternalDeviceWaitTimeB(int value);
    int getExternalDeviceWaitTimeC();
    void setExternalDeviceWaitTimeC(int value);
    // Stored as given; the index is a text, not a number.
    void setUPSIndex(const std::string &index);
    int getShutdownCompRetardMsecTime();

    // Derived timings, seconds. Sums are taken in 64 bits and saturated, so
    // no stored value can overflow them.
    // The largest of the three outlet times.
    int getExternalDeviceWaitTime();
    // Start delay + external-command wait + OS time, or the longest outlet
    // time when that is larger.
    int getTotalVYXShutdownExeTime();
    // t - start delay - external-command wait; may be negative.
    int getWaitTimeRemainingOutletValue(int t);
    // The time outlet A really stops at: outlet A has no control, so it
    // never stops before this computer has shut down (start delay +
    // external-command wait + OS time) nor before outlet B or C, and no
    // later than the UPS can be ordered after its step. The console's
    // shutdown parameter page applies the same rule.
    int getEffectiveExternalDeviceWaitTimeA();
    // Outlet A's order delay: from the effective time.
    int getWaitTimeRemainingOutletA();
    // From the stored time as it stands; no order takes it, every order
    // stops outlet A at its effective time.
    int getStoredWaitTimeRemainingOutletA();
    int getWaitTimeRemainingOutletB();
    int getWaitTimeRemainingOutletC();
    int getWaitTimeRemainingOutletBValue();
    int getWaitTimeRemainingOutletCValue();
    // max(0, max(0, getWaitTimeRemainingOutletValue(t)) - elapsed).
    long long getSubtractsUPSShutdownElapseTimeSec(int t, long long elapsed);

    shutdownExecType execType() const { return m_execType; }
    void setExecType(shutdownExecType type) { m_execType = type; }
    upsevent upsEvent() const { return m_upsEvent; }
    void setUpsEvent(upsevent event) { m_upsEvent = event; }
    int outletBPending() const { return m_outletBPending; }
    void setOutletBPending(int pending) { m_outletBPending = pending; }
    int outletCPending() const { return m_outletCPending; }
    void setOutletCPending(int pending) { m_outletCPending = pending; }

private:
    static int readData(ParamMap &map, const std::string &key, int defaultValue, const char *label);

    ParamMap m_osParams;
    ParamMap m_upsParams;
    shutdownExecType m_execType = 0;
    upsevent m_upsEvent = -1;
    int m_outletBPending = 1;
    int m_outletCPending = 1;
};
