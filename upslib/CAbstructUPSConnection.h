#pragma once

#include "IUPSConnection.h"

#include <map>
#include <string>

namespace kups {

// Base of the transports: the device listing is shared; everything a transport
// does not provide throws UPSConnectionException(TRANSPORT_NOT_PROVIDED).
class CAbstructUPSConnection : public IUPSConnection
{
public:
    CAbstructUPSConnection() = default;
    ~CAbstructUPSConnection() override;

    void ListupDevices(std::string &out) override;
    int AutoConnect() override;
    void UpdateDeviceList() override;
    int OpenConnection(const char *name) override;
    void CloseConnection() override;
    std::string GetUPSType() override;
    int SendCommand(const char *command, std::string &reply) override;
    bool IsOpen() override;

protected:
    std::string m_upsType;
    // Device name -> description, as last refreshed by UpdateDeviceList.
    std::map<std::string, std::string> m_devices;
};

} // namespace kups
