#pragma once

#include "CAbstructUPSConnection.h"
#include "CUPS_HidUSBConnection.h"

#include <cstdint>
#include <memory>

namespace kups {

// A UPS on USB, as a HID device that takes one command per output report and
// answers with one input report. Device names are "USB" and a number.
class CUPS_USBConnection : public CAbstructUPSConnection
{
public:
    // The process's current HID backend and the specified reply wait.
    CUPS_USBConnection();
    explicit CUPS_USBConnection(std::shared_ptr<vyxdev::HidBackend> backend,
                                int replyWaitMs = ConnectionAgent::DefaultReplyWaitMs);
    ~CUPS_USBConnection() override;

    int AutoConnect() override;
    void UpdateDeviceList() override;
    int OpenConnection(const char *name) override;
    void CloseConnection() override;
    int SendCommand(const char *command, std::string &reply) override;
    bool IsOpen() override;
    virtual int OpenHID(unsigned vendorId, unsigned productId);
    virtual void CloseHID();

    int GetCaps();
    int FormalOpen(const char *name);
    int WriteUPS(const char *line);
    int ReadUPS(char *buffer, unsigned size);

private:
    std::unique_ptr<CUPS_HidUSBConnection> m_manager;
    int32_t m_lastResult = 0;
};

} // namespace kups
