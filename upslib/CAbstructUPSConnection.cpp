/*
 * Supplies the fallback behaviour of a transport and the one shared operation, the device listing.
 * Listing relies on the transport's own UpdateDeviceList to fill m_devices.
 */
#include "CAbstructUPSConnection.h"

#include "TransportCodes.h"
#include "UPSConnectionException.h"

namespace kups {

// Transports close their devices in their own destructors; the base has nothing open.
CAbstructUPSConnection::~CAbstructUPSConnection() = default;

void CAbstructUPSConnection::ListupDevices(std::string &out)
{
    // Virtual call: without an override it throws and out stays unchanged.
    UpdateDeviceList();
    for (const auto &device : m_devices) {
        // Names are appended to whatever out already holds, in the map's key order.
        if (!out.empty())
            out += ",";
        out += device.first;
    }
}

int CAbstructUPSConnection::AutoConnect()
{
    throw UPSConnectionException(TRANSPORT_NOT_PROVIDED);
}

void CAbstructUPSConnection::UpdateDeviceList()
{
    throw UPSConnectionException(TRANSPORT_NOT_PROVIDED);
}

int CAbstructUPSConnection::OpenConnection(const char *)
{
    throw UPSConnectionException(TRANSPORT_NOT_PROVIDED);
}

// Does nothing instead of throwing, so closing needs no override.
void CAbstructUPSConnection::CloseConnection() {}

std::string CAbstructUPSConnection::GetUPSType()
{
    return m_upsType;
}

int CAbstructUPSConnection::SendCommand(const char *, std::string &)
{
    throw UPSConnectionException(TRANSPORT_NOT_PROVIDED);
}

bool CAbstructUPSConnection::IsOpen()
{
    throw UPSConnectionException(TRANSPORT_NOT_PROVIDED);
}

} // namespace kups
