#pragma once

#include <string>

namespace kups {

// One transport to one UPS: moves one command (without its CR) and one reply at a time.
class IUPSConnection
{
public:
    virtual ~IUPSConnection() = default;
    // Appends the names of the devices found (comma separated); never clears out.
    virtual void ListupDevices(std::string &out) = 0;
    virtual int AutoConnect() = 0;
    virtual void UpdateDeviceList() = 0;
    virtual int OpenConnection(const char *name) = 0;
    virtual void CloseConnection() = 0;
    virtual std::string GetUPSType() = 0;
    virtual int SendCommand(const char *command, std::string &reply) = 0;
    virtual bool IsOpen() = 0;
};

} // namespace kups
