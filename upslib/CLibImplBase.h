#pragma once

#include "ILibClient.h"

#include <map>
#include <memory>

namespace kups {

// The implementation behind the C interface: the handle table and the connect calls.
class CLibImplBase
{
public:
    virtual ~CLibImplBase();
    virtual void ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type) = 0;
    virtual void AutoConnect(void **handle, UPS_DEVICE_TYPE type) = 0;
    virtual void OpenConnection(void **handle, const char *deviceName) = 0;
    virtual void CloseConnection(void *handle) = 0;
    // The client under a handle; raises UT_ERR_BAD_HANDLE for an unknown one.
    virtual ILibClient *toLibClient(void *handle);

protected:
    std::map<void *, std::unique_ptr<ILibClient>> m_clients;
};

} // namespace kups
