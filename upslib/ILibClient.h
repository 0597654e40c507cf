/*
 * Abstracts the operations a handle of the C interface can ask of one UPS connection, from raw
 * commands and status snapshots to settings, tests and shutdown. The operations return void, so
 * the signatures offer no result code; an implementation has only its output arguments or an
 * exception to report failure with.
 */
#pragma once

#include "KavexUPSLib.h"

namespace kups {

// One connection behind a handle of the C interface.
class ILibClient
{
public:
    // Virtual so that deleting an implementation through an ILibClient pointer runs its own
    // destructor.
    virtual ~ILibClient() = default;
    virtual void GetConnectionType(void *handle, char *buffer, unsigned long *size) = 0;
    virtual void SendRawCmd(const char *command, char *buffer, unsigned long *size, bool flag) = 0;
    virtual void GetUPSStatus(UPS_STATUS_SET *status) = 0;
    virtual void GetUPSStatusRange(UPS_STATUS_RANGE_SET *range,
                                   const UPS_STATUS_RANGE_CONF *conf) = 0;
    virtual void GetUPSExtraStatus(UPS_EXTRA_STATUS_SET *status) = 0;
    virtual void GetUPSAbnormalStatus(UPS_ABNORMAL_STATUS_SET *status) = 0;
    virtual void GetAttribute(const char *key, UPS_ATTRIBUTE *attribute) = 0;
    virtual void GetProperty(const char *key, char *buffer, unsigned long *size) = 0;
    virtual void SetProperty(const char *key, const char *value) = 0;
    virtual void Shutdown(UPS_SHUTDOWN_TYPE type, unsigned int delay, unsigned int restart) = 0;
    virtual void Test(UPS_TEST_TYPE type, const char *value) = 0;
    virtual void ControlOutlet(CONTROL_OUTLET_TYPE type) = 0;
    virtual void GetUPSInfoList(char *buffer, unsigned long *size) = 0;
    virtual void StartEngine() = 0;
    virtual void StopEngine() = 0;
};

} // namespace kups
