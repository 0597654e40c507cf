#pragma once

#include "CLibImplBase.h"
#include "CUPS_FILEConnection.h"
#include "CUPS_PipeConnection.h"
#include "CUPS_SerialConnection.h"
#include "CUPS_USBConnection.h"

#include <memory>
#include <mutex>

namespace kups {

class IUPSConnection;

// Lists devices through its own transports and makes each connection on a fresh
// transport object, probing the transport kinds in the order a device type selects.
class CLibImplDirect : public CLibImplBase
{
public:
    enum TransportKind
    {
        Serial,
        USB,
        Pipe,
        File
    };

    CLibImplDirect() = default;
    ~CLibImplDirect() override;

    void ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type) override;
    void AutoConnect(void **handle, UPS_DEVICE_TYPE type) override;
    void OpenConnection(void **handle, const char *deviceName) override;
    void CloseConnection(void *handle) override;
    ILibClient *toLibClient(void *handle) override;

    // A fresh transport of a kind.
    static std::unique_ptr<IUPSConnection> makeTransport(TransportKind kind);

private:
    void adopt(void **handle, std::unique_ptr<IUPSConnection> transport);
    IUPSConnection *listingTransport(TransportKind kind);

    std::mutex m_lock;
    CUPS_SerialConnection m_serial;
    CUPS_USBConnection m_usb;
    CUPS_PipeConnection m_pipe;
    CUPS_FILEConnection m_file;
};

} // namespace kups
