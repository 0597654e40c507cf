#pragma once

#include "CUPS_UsbDevice.h"
#include "ConnectionAgent.h"

#include <HidBackend.h>

#include <map>
#include <memory>
#include <string>

namespace kups {

// The USB device manager over the HID layer: lists the maker's devices by vendor
// id and product table, opens one through its ConnectionAgent.
class CUPS_HidUSBConnection
{
public:
    // A null backend stands for the process's current one, looked up at each use.
    explicit CUPS_HidUSBConnection(std::shared_ptr<vyxdev::HidBackend> backend,
                                   int replyWaitMs = ConnectionAgent::DefaultReplyWaitMs);
    ~CUPS_HidUSBConnection();

    void updateDeviceList();
    std::map<std::string, std::string> deviceList() const;
    int autoConnect();
    int openConnection(const char *name);
    bool formalOpen(const char *name);
    void closeConnection();
    void closeHID();
    int sendCommand(const char *command, std::string &reply);
    bool isOpen();
    std::string upsType();

private:
    std::shared_ptr<vyxdev::HidBackend> m_backend;
    std::map<std::string, CUPS_UsbDevice> deviceDic;
    std::map<int, std::string> m_mapPIDs;
    uint16_t m_vendorId = 0;
    std::unique_ptr<ConnectionAgent> connectAgent;
};

} // namespace kups
