/*
 * Lists matching USB devices under generated names and passes opening, commands and closing to one
 * ConnectionAgent. updateDeviceList fills deviceDic, and the open calls accept only names found
 * there, so a listing must come before an open; autoConnect does both. The product table supplies
 * the vendor id to match and the names to show.
 */
#include "CUPS_HidUSBConnection.h"

#include "DeviceTableFile.h"
#include "TransportCodes.h"

namespace kups {

namespace {
// Product ids from here on are listed even when the product table lacks them.
constexpr int FirstUnlistedProductId = 200;
} // namespace

CUPS_HidUSBConnection::CUPS_HidUSBConnection(std::shared_ptr<vyxdev::HidBackend> backend,
                                             int replyWaitMs)
    : m_backend(std::move(backend)),
      connectAgent(std::make_unique<ConnectionAgent>(m_backend, replyWaitMs))
{
    const UsbProductTable table = usbProductTable();
    m_vendorId = table.vendorId;
    m_mapPIDs = table.models;
}

CUPS_HidUSBConnection::~CUPS_HidUSBConnection()
{
    closeHID();
}

void CUPS_HidUSBConnection::updateDeviceList()
{
    // Read again so a listing transport made at library load sees the installed file.
    const UsbProductTable table = usbProductTable();
    m_vendorId = table.vendorId;
    m_mapPIDs = table.models;
    if (m_vendorId == 0)
        return; // no maker configured: nothing is a UPS
    int n = 1;
    const auto backend = m_backend ? m_backend : vyxdev::HidBackend::current();
    for (const auto &info : backend->enumerate()) {
        if (info.vendorId != m_vendorId)
            continue;
        const auto model = m_mapPIDs.find(info.productId);
        // With the limit at 200, an unnamed product 150 is skipped while an unnamed 250 is listed
        // with an empty name; a product in the table is listed whatever its id.
        if (info.productId < FirstUnlistedProductId && model == m_mapPIDs.end())
            continue;
        CUPS_UsbDevice record;
        record.hasName = model != m_mapPIDs.end();
        record.deviceName = record.hasName ? model->second : std::string();
        record.vendorID = m_vendorId;
        record.productID = info.productId;
        // Numbers count accepted devices only, from 1 on each listing, so a new listing overwrites
        // entries under the same names.
        deviceDic["USB" + std::to_string(n)] = record;
        ++n;
    }
}

std::map<std::string, std::string> CUPS_HidUSBConnection::deviceList() const
{
    std::map<std::string, std::string> list;
    for (const auto &entry : deviceDic)
        list[entry.first] = entry.second.deviceName;
    return list;
}

int CUPS_HidUSBConnection::autoConnect()
{
    updateDeviceList();
    // The map is ordered by text, so "USB10" is tried before "USB2"; the first device that opens
    // ends the search.
    for (const auto &entry : deviceDic) {
        if (openConnection(entry.first.c_str()) == TRANSPORT_OK)
            return TRANSPORT_OK;
    }
    return TRANSPORT_NOT_OPEN;
}

int CUPS_HidUSBConnection::openConnection(const char *name)
{
    return formalOpen(name) ? TRANSPORT_OK : TRANSPORT_NOT_OPEN;
}

bool CUPS_HidUSBConnection::formalOpen(const char *name)
{
    // A null name is looked up as empty text, which matches nothing because each key starts with
    // "USB".
    const auto it = deviceDic.find(name ? name : "");
    if (it == deviceDic.end())
        return false;
    return connectAgent->OpenDevice(it->second);
}

void CUPS_HidUSBConnection::closeConnection()
{
    closeHID();
}

void CUPS_HidUSBConnection::closeHID()
{
    connectAgent->CloseDevice();
    // The listed names go too, so after a close updateDeviceList or autoConnect must run before a
    // device can be opened again.
    deviceDic.clear();
}

int CUPS_HidUSBConnection::sendCommand(const char *command, std::string &reply)
{
    return connectAgent->SendCommand(command, reply);
}

bool CUPS_HidUSBConnection::isOpen()
{
    return connectAgent->IsOpen();
}

std::string CUPS_HidUSBConnection::upsType()
{
    return connectAgent ? connectAgent->upsType() : std::string();
}

} // namespace kups
