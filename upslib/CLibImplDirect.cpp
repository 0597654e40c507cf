/*
 * Turns device types and device names into clients kept in a handle table. Probing and opening
 * work alike: a fresh transport is tried per kind, and the first that returns 0 goes to adopt,
 * which wraps it in a client and hands out the client's address as the handle. Listing goes
 * through the member transports instead. One mutex guards the table and those transports and is
 * held for a whole probe, so other calls wait for it.
 */
#include "CLibImplDirect.h"

#include "BufferCopy.h"
#include "CLibClientDirect.h"
#include "CLibUtils.h"
#include "TransportCodes.h"
#include "UPSConnectionException.h"
#include "UPSLibException.h"

#include <vector>

namespace kups {

namespace {
using Kind = CLibImplDirect::TransportKind;
using Order = std::vector<Kind>;

// The type's numeric value picks the row, so the rows must keep the enum's order: 4 gives Serial,
// USB, File, Pipe, while 6 or -1 raises UT_ERR_PARAMETER.
const Order &listingOrder(UPS_DEVICE_TYPE type)
{
    static const Order orders[] = {{Kind::File, Kind::Pipe, Kind::USB, Kind::Serial},
                                   {Kind::USB},
                                   {Kind::Serial},
                                   {Kind::File, Kind::Pipe},
                                   {Kind::Serial, Kind::USB, Kind::File, Kind::Pipe},
                                   {Kind::USB, Kind::Serial, Kind::File, Kind::Pipe}};
    const int index = static_cast<int>(type);
    if (index < 0 || index > 5)
        throw UPSLibException(UT_ERR_PARAMETER);
    return orders[index];
}

// Unlike the listing table, Pipe comes ahead of File wherever a row has both, and value 3 probes
// Pipe alone. The order decides which device wins, because AutoConnect stops at the first success.
const Order &probingOrder(UPS_DEVICE_TYPE type)
{
    static const Order orders[] = {{Kind::Pipe, Kind::File, Kind::USB, Kind::Serial},
                                   {Kind::USB},
                                   {Kind::Serial},
                                   {Kind::Pipe},
                                   {Kind::Serial, Kind::USB, Kind::Pipe, Kind::File},
                                   {Kind::USB, Kind::Serial, Kind::Pipe, Kind::File}};
    const int index = static_cast<int>(type);
    if (index < 0 || index > 5)
        throw UPSLibException(UT_ERR_PARAMETER);
    return orders[index];
}

// Names must match in full and in case: Pipe3 and mypipe fit this list, plain Pipe does not.
const char *const lpszRegexPIPEKeys[] = {"Pipe[0-9]+", ".*pipe.*", nullptr};
const char *const lpszRegexFILEKeys[] = {"FILE[0-9]+", nullptr};
const char *const lpszRegexUSBKeys[] = {"USB[0-9]+", ".*hid.*", nullptr};
const char *const lpszRegexCOMKeys[] = {"COM:.*", nullptr};

// All bits set; stored before a connect is tried, so a failed call leaves the caller this value.
void *const kNoConnection = reinterpret_cast<void *>(~static_cast<uintptr_t>(0));
} // namespace

// The listing transports go first, then the base's table with every open client.
CLibImplDirect::~CLibImplDirect() = default;

std::unique_ptr<IUPSConnection> CLibImplDirect::makeTransport(TransportKind kind)
{
    switch (kind) {
    case Pipe:
        return std::make_unique<CUPS_PipeConnection>();
    case File:
        return std::make_unique<CUPS_FILEConnection>();
    case USB:
        return std::make_unique<CUPS_USBConnection>();
    case Serial:
        return std::make_unique<CUPS_SerialConnection>();
    }
    return nullptr;
}

IUPSConnection *CLibImplDirect::listingTransport(TransportKind kind)
{
    switch (kind) {
    case Pipe:
        return &m_pipe;
    case File:
        return &m_file;
    case USB:
        return &m_usb;
    case Serial:
        return &m_serial;
    default:
        return nullptr;
    }
}

ILibClient *CLibImplDirect::toLibClient(void *handle)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return CLibImplBase::toLibClient(handle);
}

void CLibImplDirect::ListDevice(char *buffer, unsigned long *size, UPS_DEVICE_TYPE type)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::string text;
    for (Kind kind : listingOrder(type)) {
        if (IUPSConnection *transport = listingTransport(kind))
            transport->ListupDevices(text);
    }
    copyToBuffer(text, buffer, size);
}

void CLibImplDirect::adopt(void **handle, std::unique_ptr<IUPSConnection> transport)
{
    auto client = std::make_unique<CLibClientDirect>();
    // From here the client owns the transport; a failed set-up destroys both.
    client->SetConnection(transport.release());
    // The address is unique while the client lives. It is handed out only once the table owns the
    // client, so an earlier throw leaves kNoConnection in the handle.
    void *key = client.get();
    m_clients[key] = std::move(client);
    *handle = key;
}

void CLibImplDirect::AutoConnect(void **handle, UPS_DEVICE_TYPE type)
{
    std::lock_guard<std::mutex> lock(m_lock);
    *handle = kNoConnection;
    for (Kind kind : probingOrder(type)) {
        std::unique_ptr<IUPSConnection> transport = makeTransport(kind);
        if (!transport)
            continue;
        int code = -1;
        try {
            code = transport->AutoConnect();
        } catch (const UPSConnectionException &) {
            // a transport that cannot probe is one that found nothing
        }
        if (code == 0) {
            // Outside the try block, so an exception from client set-up goes to the caller and no
            // further kind is probed.
            adopt(handle, std::move(transport));
            return;
        }
    }
    throw UPSLibException(UT_ERR_NO_UPS);
}

void CLibImplDirect::OpenConnection(void **handle, const char *deviceName)
{
    std::lock_guard<std::mutex> lock(m_lock);
    *handle = kNoConnection;
    const char *name = deviceName ? deviceName : "";
    struct Route
    {
        const char *const *patterns;
        Kind kind;
    };
    // The order counts for names on several lists: hidpipe0 is tried as a pipe first, then as USB.
    const Route routes[] = {{lpszRegexPIPEKeys, Kind::Pipe},
                            {lpszRegexFILEKeys, Kind::File},
                            {lpszRegexUSBKeys, Kind::USB},
                            {lpszRegexCOMKeys, Kind::Serial}};
    // A name that several lists match is tried on each kind in turn; the first
    // transport that opens makes the connection, so a handle never stands for a
    // transport that did not open.
    bool held = false;
    for (const Route &route : routes) {
        if (!CLibUtils::IsMatch(route.patterns, name))
            continue;
        std::unique_ptr<IUPSConnection> transport = makeTransport(route.kind);
        if (!transport)
            continue;
        int code = -1;
        try {
            transport->UpdateDeviceList();
            code = transport->OpenConnection(name);
        } catch (const UPSConnectionException &) {
        }
        if (code == 0) {
            adopt(handle, std::move(transport));
            return;
        }
        // Kept across kinds: if the pipe is held and USB then fails otherwise, the caller still
        // gets UT_ERR_PORT_BUSY.
        held = held || code == TRANSPORT_PORT_HELD;
    }
    throw UPSLibException(held ? UT_ERR_PORT_BUSY : UT_ERR_NO_UPS);
}

void CLibImplDirect::CloseConnection(void *handle)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Called for its throw, since erase silently ignores an unknown handle. The base version is
    // named because the override would lock m_lock a second time on this thread, which std::mutex
    // does not allow.
    CLibImplBase::toLibClient(handle);
    m_clients.erase(handle);
}

} // namespace kups
