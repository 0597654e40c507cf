#pragma once

#include "ILibClient.h"

#include <mutex>
#include <string>

namespace kups {

class CFunctionSet;
class CUPSModel;
class IUPSConnection;

// The client behind one handle: owns the open transport and the model detected on
// it, and turns the model's function sets into the interface's records and codes.
class CLibClientDirect : public ILibClient
{
public:
    CLibClientDirect();
    ~CLibClientDirect() override;
    CLibClientDirect(const CLibClientDirect &) = delete;
    CLibClientDirect &operator=(const CLibClientDirect &) = delete;

    void GetConnectionType(void *handle, char *buffer, unsigned long *size) override;
    void SendRawCmd(const char *command, char *buffer, unsigned long *size, bool flag) override;
    void GetUPSStatus(UPS_STATUS_SET *status) override;
    void GetUPSStatusRange(UPS_STATUS_RANGE_SET *range, const UPS_STATUS_RANGE_CONF *conf) override;
    void GetUPSExtraStatus(UPS_EXTRA_STATUS_SET *status) override;
    void GetUPSAbnormalStatus(UPS_ABNORMAL_STATUS_SET *status) override;
    void GetAttribute(const char *key, UPS_ATTRIBUTE *attribute) override;
    void GetProperty(const char *key, char *buffer, unsigned long *size) override;
    void SetProperty(const char *key, const char *value) override;
    void Shutdown(UPS_SHUTDOWN_TYPE type, unsigned int delay, unsigned int restart) override;
    void Test(UPS_TEST_TYPE type, const char *value) override;
    void ControlOutlet(CONTROL_OUTLET_TYPE type) override;
    void GetUPSInfoList(char *buffer, unsigned long *size) override;
    void StartEngine() override;
    void StopEngine() override;

    // Takes ownership of an open transport, detects the model and starts polling.
    virtual void SetConnection(IUPSConnection *connection);

    // The value text of a shutdown order's delay, rounded up: ".2" .. ".9" tenths
    // of a minute up to 54 s, then whole minutes with two digits at least.
    static std::string delayText(unsigned int delay);

private:
    bool isConnected();
    void requireConnected();
    CFunctionSet *requireFS(const char *key);
    void writeControl(const char *key, const std::string &value, bool checkPattern);
    unsigned int toUPSStatus();
    unsigned int toBattStatus();
    unsigned int makeAbnormalStatus();

    IUPSConnection *m_connection = nullptr;
    CUPSModel *m_model = nullptr;
    std::mutex m_lock;
};

// Converts a transport or gate code into the interface's result code and raises it.
[[noreturn]] void HandleCommError(unsigned int code);

std::string getFSValue(CFunctionSet *fs);
uint32_t toFSValue(CFunctionSet *fs, bool tenths, uint32_t fallback);
bool IsFSValue(CFunctionSet *fs);

} // namespace kups
