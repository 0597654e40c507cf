/*
 * Runs command exchanges with one HID device while a second thread opens the device, publishes it
 * and polls for its removal. OpenDevice starts that thread and waits on a promise for the outcome;
 * CloseDevice stops and joins it, and the thread clears the shared device and record on its way
 * out. SendCommand drains old input, writes one report and waits for one reply, reopening the
 * device at most once per command. An unplug drops only the device, so a null device beside a kept
 * record means the device was removed.
 */
#include "ConnectionAgent.h"

#include "SystemLog.h"
#include "TransportCodes.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include <pthread.h>

namespace kups {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int ReadSliceMs = 10;
constexpr auto ServeSlice = std::chrono::milliseconds(500);
constexpr size_t MaxReportBytes = 16;
constexpr size_t MaxReplyChars = 64;
} // namespace

ConnectionAgent::ConnectionAgent(std::shared_ptr<vyxdev::HidBackend> backend, int replyWaitMs)
    : m_backend(std::move(backend)), m_replyWaitMs(replyWaitMs)
{
}

ConnectionAgent::~ConnectionAgent()
{
    CloseDevice();
}

std::shared_ptr<vyxdev::HidBackend> ConnectionAgent::backend() const
{
    return m_backend ? m_backend : vyxdev::HidBackend::current();
}

std::shared_ptr<vyxdev::HidDevice> ConnectionAgent::usbDevice()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_usbDevice;
}

std::shared_ptr<const CUPS_UsbDevice> ConnectionAgent::curDev()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_curDev;
}

bool ConnectionAgent::OpenDevice(const CUPS_UsbDevice &record)
{
    // Joins the thread of an earlier opening first: replacing a std::thread that is still joinable
    // would end the process.
    CloseDevice();
    std::promise<bool> promise;
    std::future<bool> future = promise.get_future();
    {
        // Set before the thread starts, or its serving loop would end at once and drop the device
        // it had just opened.
        std::lock_guard<std::mutex> lock(m_loopLock);
        m_loop = true;
    }
    m_pTh = std::make_unique<std::thread>(&ConnectionAgent::openDeviceOnThread, this, record,
                                          std::move(promise));
    bool opened = false;
    try {
        opened = future.get();
    } catch (...) {
        systemLog("OpenDevice Exception.");
    }
    if (opened)
        return true;
    systemLog("OpenDevice Failed..");
    // The thread of a failed opening has run out but still has to be joined before its object
    // goes.
    CloseDevice();
    return false;
}

void ConnectionAgent::openDeviceOnThread(CUPS_UsbDevice record, std::promise<bool> promise)
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "UPSHidDevice");
#endif
    bool fulfilled = false;
    std::shared_ptr<vyxdev::HidDevice> opened;
    try {
        std::string path;
        for (const auto &info : backend()->enumerate()) {
            if (info.vendorId == record.vendorID && info.productId == record.productID)
                path = info.path; // the last matching device, as the platform lists them
        }
        if (!path.empty())
            opened = backend()->openExclusive(path);
    } catch (...) {
        opened.reset();
    }
    if (opened) {
        {
            // Published before the promise is fulfilled, so a caller that gets true from
            // OpenDevice already finds the device and its record.
            std::lock_guard<std::mutex> lock(m_stateLock);
            m_usbDevice = opened;
            m_curDev = std::make_shared<const CUPS_UsbDevice>(record);
        }
        promise.set_value(true);
        fulfilled = true;
        std::unique_lock<std::mutex> lock(m_loopLock);
        while (m_loop) {
            // The predicate also catches a stop that came before the wait began; otherwise
            // CloseDevice could wait out a whole 500 ms slice.
            m_loopWake.wait_for(lock, ServeSlice, [this] { return !m_loop; });
            if (!m_loop)
                break;
            // Released while the device is queried, so that CloseDevice can clear m_loop without
            // waiting for that call.
            lock.unlock();
            std::shared_ptr<vyxdev::HidDevice> device = usbDevice();
            if (device && !device->attached())
                deviceRemovalCallback(device);
            lock.lock();
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_usbDevice.reset();
        m_curDev.reset();
    }
    // The device closes when the last exchange holding it lets go.
    opened.reset();
    // Answered only after the shared state is cleared, and not a second time after a good opening,
    // since setting a promise twice throws.
    if (!fulfilled)
        promise.set_value(false);
}

void ConnectionAgent::CloseDevice()
{
    {
        std::lock_guard<std::mutex> lock(m_loopLock);
        m_loop = false;
    }
    m_loopWake.notify_all();
    // Once the join returns, the thread has cleared the device and the record. A call with no
    // thread running does nothing here.
    if (m_pTh && m_pTh->joinable())
        m_pTh->join();
    m_pTh.reset();
}

bool ConnectionAgent::IsOpen()
{
    return curDev() != nullptr;
}

std::string ConnectionAgent::upsType()
{
    const auto record = curDev();
    return record ? record->deviceName : std::string();
}

void ConnectionAgent::deviceRemovalCallback(const std::shared_ptr<vyxdev::HidDevice> &device)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    // The device thread and an exchange may both notice one removal: the second finds the member
    // already reset and returns, so it is logged once. The comparison also keeps a late notice
    // about an old device from dropping its successor.
    if (!device || device != m_usbDevice)
        return;
    systemLog("*** USB UPS Device was removed. ***");
    // Commands now fail with 901; the record stays until the caller closes.
    m_usbDevice.reset();
}

bool ConnectionAgent::writeUPS(const std::string &line)
{
    const std::shared_ptr<vyxdev::HidDevice> device = usbDevice();
    if (!device)
        return false;
    // The report ends with the CR: for "Q1\r" it is found at index 2, so 3 bytes are sent. A line
    // with more than 16 bytes is cut at 16.
    size_t length = line.find('\r');
    length = length == std::string::npos ? line.size() : length + 1;
    if (length > MaxReportBytes)
        length = MaxReportBytes;
    if (device->writeOutputReport(0, reinterpret_cast<const uint8_t *>(line.data()), length))
        return true;
    if (!device->attached())
        deviceRemovalCallback(device);
    return false;
}

bool ConnectionAgent::readUPS(char *area, int waitMs)
{
    std::shared_ptr<vyxdev::HidDevice> device = usbDevice();
    if (!device)
        return false;
    m_bufferObj.length = -1;
    std::memset(m_bufferObj.data, 0, sizeof(m_bufferObj.data));
    // With waitMs 0 the deadline has passed by the first check, so a single read is made; this is
    // how SendCommand drains without waiting.
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    while (device) {
        const int n =
            device->readInputReport(m_bufferObj.data, sizeof(m_bufferObj.data), ReadSliceMs);
        if (n == vyxdev::HidDevice::Gone) {
            deviceRemovalCallback(device);
            break;
        }
        if (n >= 0) {
            m_bufferObj.length = n;
            break;
        }
        if (Clock::now() >= deadline)
            break;
        // Fetched again for each slice, so a removal seen by the device thread ends the wait
        // early.
        device = usbDevice();
    }
    if (!usbDevice())
        return false;
    if (m_bufferObj.length < 0)
        return false;
    if (m_bufferObj.length == 0)
        return true;
    size_t copied = 0;
    // The area holds 65 characters, so at most 64 are copied to leave room for the terminator.
    // Copying stops after the first CR, which stays in the reply.
    const size_t limit = std::min<size_t>(static_cast<size_t>(m_bufferObj.length), MaxReplyChars);
    while (copied < limit) {
        area[copied] = static_cast<char>(m_bufferObj.data[copied]);
        ++copied;
        if (area[copied - 1] == '\r')
            break;
    }
    area[copied] = '\0';
    return true;
}

int ConnectionAgent::SendCommand(const char *command, std::string &reply)
{
    const std::string line = std::string(command ? command : "") + "\r";
    char area[MaxReplyChars + 1] = {};
    // Stays held through a reopen. The device thread never takes this lock, so joining it from
    // here does not block on it.
    std::lock_guard<std::mutex> lock(m_lock);
    // One reopen is shared by refused writes and missing replies. With a wait of 5000 ms, a silent
    // device that reopens well costs about 10 seconds before TRANSPORT_NO_REPLY.
    int retries = 1;
    try {
        for (;;) {
            while (usbDevice() && readUPS(area, 0)) {
                // stale input from an earlier exchange
            }
            if (!usbDevice())
                return TRANSPORT_NOT_OPEN;
            if (!writeUPS(line)) {
                if (!usbDevice())
                    return TRANSPORT_NOT_OPEN; // unplugged: no reopen
                if (retries == 0 || !tryReOpen())
                    return TRANSPORT_REPORT_REFUSED;
                retries = 0;
                continue;
            }
            if (readUPS(area, m_replyWaitMs)) {
                if (!usbDevice())
                    return TRANSPORT_NOT_OPEN;
                reply = area;
                return TRANSPORT_OK;
            }
            if (!usbDevice())
                return TRANSPORT_NOT_OPEN;
            if (retries == 0 || !tryReOpen())
                return TRANSPORT_NO_REPLY;
            retries = 0;
        }
    } catch (const std::system_error &) {
        return TRANSPORT_PLATFORM_EXCEPTION;
    }
}

bool ConnectionAgent::tryReOpen()
{
    const std::shared_ptr<const CUPS_UsbDevice> record = curDev();
    if (!record)
        return false;
    // Taken before CloseDevice, which clears the shared record.
    const CUPS_UsbDevice wanted = *record;
    CloseDevice();
    // Each matching entry allows one attempt; OpenDevice looks up the path itself from the ids.
    for (const auto &info : backend()->enumerate()) {
        if (info.vendorId == wanted.vendorID && info.productId == wanted.productID &&
            OpenDevice(wanted))
            break;
    }
    return usbDevice() != nullptr;
}

} // namespace kups
